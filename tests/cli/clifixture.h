#pragma once
// A generated save in a scratch folder, and ways to run vesk-save on it: the
// built program (as users run it) or the commands in-process.
#include "dsave.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray rawOut;  // standard output as it came, before decoding
};

// Runs build/bin/vesk-save (beside the test program) with arguments, and
// with environment variables ("NAME=value") set or replaced.
RunResult runTool(const QStringList& arguments, const QStringList& environment = {});
// Runs build/bin/vesk-save with input on its standard input.
RunResult runToolWithInput(const QStringList& arguments, const QByteArray& input);
// Runs build/bin/vesk-save with arguments given as bytes, which reach it
// unchanged (a file name that is not UTF-8 included).
RunResult runToolWithBytes(const QList<QByteArray>& arguments);
// Runs the same command line in this process.
RunResult runInProcess(const QStringList& arguments);

// UTF-8 to Windows-1251 bytes.
std::string cp1251(const char* utf8);
QString q(const std::string& path);

// Reads the whole save at path with the editor's reader; null when it does not load.
std::unique_ptr<dSave> loadModel(const std::string& path);

// A save of two characters (Артём as "hero", Лиса as "pers_lisa") whose global
// list also holds cli_number = 7, cli_digits = "17" (string) and
// cli_text = "привет" (string), beside the generator's own variables.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The save's bytes are as written: untouched, and no backup beside it.
    void expectUntouched() const;

    ScratchDir dir;
    std::string save = dir.file("slot.sav");
    std::string backup = dir.file("slot.bak");
    std::string original;
};

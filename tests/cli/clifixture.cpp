/*
 * Helpers for the command-line tests, which reach vesk-save in one of two ways and collect its
 * results into a RunResult. The first starts the built program with QProcess, optionally with
 * extra environment variables, with bytes on its standard input, or with raw-byte arguments passed
 * through /bin/sh and printf. The second calls cli::runVeskSave in this process with text streams
 * that write into the result. CliTest::SetUp writes a generated save and keeps its exact bytes in
 * original, and expectUntouched later compares the file against them.
 */
#include "clifixture.h"

#include "rcodepage.h"
#include "rdosstrm.h"
#include "rsystem.h"
#include "samplegen/records.h"
#include "samplegen/save.h"
#include "vesksave.h"
#include "shippedcatalogue.h"

#include <QProcess>

namespace {
// What a finished run of the tool gave: its exit code (-1 after a crash) and
// its output.
RunResult finishedRun(QProcess& process)
{
    RunResult result;
    // A crash yields -1. Because RunResult already defaults to -1, a run that never started or
    // timed out looks the same.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The raw bytes are kept for tests that check output which is not valid UTF-8. out is the same
    // output decoded as UTF-8.
    result.rawOut = process.readAllStandardOutput();
    result.out = QString::fromUtf8(result.rawOut);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
// Starts vesk-save, feeds it input (when any) and collects what it printed.
RunResult runProgram(const QStringList& arguments, const QStringList& environment, const QByteArray* input)
{
    QProcess process;
    // Starts from the inherited environment and overrides only the named variables. Each entry
    // splits at its first '=', so "XDG_DATA_HOME=/a=b" sets XDG_DATA_HOME to "/a=b".
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(variables);
    process.start(QString::fromUtf8((programFolder() + "vesk-save").c_str()), arguments);
    RunResult result;
    if (input) {
        // Writing needs a started process, so this wait happens only when there is input. A
        // failure returns the default result with exit code -1 and no output.
        if (!process.waitForStarted(30000))
            return result;
        process.write(*input);
        process.closeWriteChannel();
    }
    // Each run gets a 30-second limit. Past it, the caller sees exit code -1.
    if (!process.waitForFinished(30000))
        return result;
    return finishedRun(process);
}
}  // namespace

RunResult runTool(const QStringList& arguments, const QStringList& environment)
{
    return runProgram(arguments, environment, nullptr);
}

RunResult runToolWithBytes(const QList<QByteArray>& arguments)
{
    // QProcess passes its arguments through the locale's encoding, which
    // cannot carry such bytes; the shell's printf writes each one from an
    // octal escape instead.
    QString script = QStringLiteral("exec \"$0\"");
    // Each byte becomes a three-digit octal escape, so 0xE9 is written as \351. The printf inside
    // each quoted $(...) turns the escapes back into the bytes as one argument.
    for (const QByteArray& argument : arguments) {
        script += QStringLiteral(" \"$(printf '");
        for (const char c : argument)
            script += QStringLiteral("\\%1").arg(unsigned(static_cast<unsigned char>(c)), 3, 8, QLatin1Char('0'));
        script += QStringLiteral("')\"");
    }
    QProcess process;
    process.start(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"), script, QString::fromUtf8((programFolder() + "vesk-save").c_str())});
    RunResult result;
    if (!process.waitForFinished(30000))
        return result;
    return finishedRun(process);
}

RunResult runToolWithInput(const QStringList& arguments, const QByteArray& input)
{
    return runProgram(arguments, {}, &input);
}

RunResult runInProcess(const QStringList& arguments)
{
    RunResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    // "vesk-save" is prepended as the first argument, just as the built program would receive it.
    result.exitCode = cli::runVeskSave(QStringList{"vesk-save"} + arguments, out, err);
    // Flushes so that buffered text reaches out and err before the result is returned.
    out.flush();
    err.flush();
    return result;
}

std::string cp1251(const char* utf8)
{
    std::string out;
    utf8ToCp1251(utf8, out);
    return out;
}

QString q(const std::string& path)
{
    return QString::fromStdString(path);
}

std::unique_ptr<dSave> loadModel(const std::string& path)
{
    rDosStream file;
    auto model = std::make_unique<dSave>(rPath(path.c_str()), 0);
    // Returns null when the file cannot be opened or the reader rejects it.
    if (!file.open(path.c_str(), omReadOnly) || !model->Load(file, shippedCatalogue()))
        return nullptr;
    return model;
}

void CliTest::SetUp()
{
    // The demo save uses seed 17, two human characters, 40 variables and a 48 KiB map.
    samplegen::DemoOptions options;
    options.humans = std::vector<std::string>{"hero", "pers_lisa"};
    options.variables = 40;
    options.mapBytes = 48 * 1024;
    samplegen::Save s = samplegen::demoSave(17, options);
    s.globalVars.push_back(samplegen::numberVariable("cli_number", 7));
    s.globalVars.push_back(samplegen::stringVariable("cli_digits", "17"));
    // cli_text is stored in Windows-1251, so tests compare it against cp1251("привет").
    s.globalVars.push_back(samplegen::stringVariable("cli_text", cp1251("привет")));
    // The three variables were appended at the end, so the list goes through sortedUnique before
    // encoding.
    s.globalVars = samplegen::sortedUnique(s.globalVars);
    const samplegen::Bytes bytes = samplegen::encode(s).bytes;
    original.assign(bytes.begin(), bytes.end());
    writeBytes(save, original);
}

void CliTest::expectUntouched() const
{
    EXPECT_TRUE(readBytes(save) == original) << "the save changed";
    // Also checks that no slot.bak was written beside the save.
    EXPECT_FALSE(fileExists(backup));
}

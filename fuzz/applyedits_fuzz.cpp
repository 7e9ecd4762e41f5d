// An apply edits file with arbitrary content, applied by the tool's own
// command to a small save: all or nothing. A refused file leaves the save
// byte for byte and makes no backup; an accepted one leaves a save that loads.
#include "dsave.h"
#include "fuzzcatalogue.h"
#include "fuzzinput.h"
#include "fuzzsave.h"
#include "rsystem.h"
#include "vesksave.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {
rString savePath, backupPath;

std::string bytesOf(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // The history goes to a folder of this process, never the user's.
    const rString home = tempFileName(nullptr, "home");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    fuzzCatalogue();
    // The save lies in a folder of its own, as the lock and the backup want.
    const rString folder = tempFileName(nullptr, "dir");
    std::filesystem::create_directories(folder.c_str());
    savePath = folder;
    savePath += "/slot.sav";
    backupPath = folder;
    backupPath += "/slot.bak";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rString edits = inputFile(data, size, "json");
    if (edits.isEmpty())
        return 0;
    const std::string& original = fuzzSampleSaveBytes();
    removeFile(backupPath.c_str());
    std::ofstream(savePath.c_str(), std::ios::binary | std::ios::trunc) << original;

    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = cli::runVeskSave({"vesk-save", "--lang", "en", "--settings",
                                         QFile::decodeName((programFolder() + "VeskSaveEditor.ini").c_str()), "apply",
                                         QFile::decodeName(savePath.c_str()), QFile::decodeName(edits.c_str())},
                                        outStream, errStream);
    if (status != 0) {
        if (bytesOf(savePath.c_str()) != original || std::filesystem::exists(backupPath.c_str()))
            __builtin_trap();  // a refused file changed the save
        return 0;
    }
    rDosStream file;
    dSave save(savePath, 0);
    if (!file.open(savePath, omReadOnly) || !save.Load(file, fuzzCatalogue()))
        __builtin_trap();  // an accepted file left a save that does not load
    return 0;
}

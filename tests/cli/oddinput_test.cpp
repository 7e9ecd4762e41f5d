// The tool on odd files and damaged saves: a message of its own for each, at
// once (a FIFO must not hang it), and never a save written from a damaged one.
#include "clifixture.h"

#include "samplegen/broken.h"
#include "samplegen/save.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using OddInput = CliTest;

void writeGenerated(const std::string& path, const samplegen::Save& save)
{
    const samplegen::EncodedSave encoded = samplegen::encode(save);
    writeBytes(path, std::string(encoded.bytes.begin(), encoded.bytes.end()));
}

// Each odd file in a folder beside a real save: dump names the problem, list
// names it on stderr and still lists the real save.
TEST_F(OddInput, FilesThatAreNotRegularFilesAreNamedAtOnce)
{
    struct Case {
        const char* what;
        std::string path;
        QString reason;
    };
    const std::string folder = dir.file("Save");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::link(save.c_str(), (folder + "/real.sav").c_str()), 0);
    const Case cases[] = {
        {"FIFO", folder + "/fifo.sav", "не обычный файл"},
        {"device", folder + "/device.sav", "не обычный файл"},
        {"link loop", folder + "/loop.sav", "петлю"},
        {"link to a folder", folder + "/folder.sav", "это папка"},
    };
    ASSERT_EQ(::mkfifo(cases[0].path.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", cases[1].path.c_str()), 0);
    ASSERT_EQ(::symlink(cases[2].path.c_str(), cases[2].path.c_str()), 0);
    ASSERT_EQ(::symlink(dir.path().c_str(), cases[3].path.c_str()), 0);

    for (const Case& c : cases) {
        const RunResult r = runTool({"dump", q(c.path)});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        EXPECT_TRUE(r.err.contains("Ошибка загрузки файла сохранения.")) << c.what;
        EXPECT_TRUE(r.err.contains(c.reason)) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(q(c.path))) << c.what << ": " << r.err.toStdString();
    }
    const RunResult listed = runTool({"list", q(folder)});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out.count('\n'), 1) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.startsWith(q(folder + "/real.sav") + "\t"));
    for (const Case& c : cases)
        EXPECT_TRUE(listed.err.contains(q(c.path) + " ")) << c.what << ": " << listed.err.toStdString();

    const RunResult folderItself = runTool({"dump", q(folder)});
    EXPECT_EQ(folderItself.exitCode, 1);
    EXPECT_TRUE(folderItself.err.contains("это папка")) << folderItself.err.toStdString();
}

// A save whose names hold a NUL byte is refused; nothing is written back, so
// no variable is dropped or merged with the one its name starts with.
TEST_F(OddInput, ASaveWithANulInANameIsRefusedAndLeftAlone)
{
    writeGenerated(save, samplegen::brokenSave(samplegen::Broken::NulInVarName, 5));
    original = readBytes(save);
    for (const QStringList& command :
         {QStringList{"resave", q(save)}, QStringList{"set", q(save), "global", "cnt_boss_killed", "5"},
          QStringList{"dump", q(save)}}) {
        const RunResult r = runTool(command);
        EXPECT_EQ(r.exitCode, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("нулевой байт")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("список глобальных переменных, переменная «cnt_boss_killed»"))
            << r.err.toStdString();
        expectUntouched();
    }
}

// One damaged byte inside compressed data is the save's damage, not a full
// disk.
TEST_F(OddInput, DamagedCompressedDataIsCalledDamaged)
{
    const samplegen::Save generated = samplegen::demoSave(23);
    const samplegen::EncodedSave encoded = samplegen::encode(generated);
    const size_t current = *samplegen::currentMapIndex(generated);
    struct Case {
        const char* what;
        size_t offset;
        QString reason;
    } cases[] = {
        {"world data", encoded.headerEnd + 4 + 40, "Блок мира повреждён"},
        {"current map data", encoded.blockStarts[current] + encoded.blockLengths[current] / 2, "Блок текущей карты"},
    };
    for (const Case& c : cases) {
        std::string bytes(encoded.bytes.begin(), encoded.bytes.end());
        bytes[c.offset] = char(bytes[c.offset] ^ 0x5A);
        writeBytes(save, bytes);
        const RunResult r = runTool({"dump", q(save)});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains(c.reason)) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("диск заполнен")) << c.what << ": " << r.err.toStdString();
    }
}

}  // namespace

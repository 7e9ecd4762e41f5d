// Odd and hostile input on the way into the reader: files that are not
// regular files, files too large for the format, and names or texts that
// hold a NUL byte. Each is refused at once with its own reason.
#include "rcodepage.h"
#include "saveerrors.h"
#include "saveopen.h"
#include "savefixture.h"
#include "shippedcatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using samplegen::Broken;

struct OddFile {
    const char* what;
    void (*make)(const std::string& path, const ScratchDir& dir);
    uint32_t reason;
};

const OddFile kOddFiles[] = {
    {"FIFO", [](const std::string& p, const ScratchDir&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     erSaveNotRegular},
    {"folder", [](const std::string& p, const ScratchDir&) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, erSaveIsFolder},
    {"link to a folder",
     [](const std::string& p, const ScratchDir& d) { ASSERT_EQ(::symlink(d.path().c_str(), p.c_str()), 0); },
     erSaveIsFolder},
    {"link loop",
     [](const std::string& p, const ScratchDir& d) {
         ASSERT_EQ(::symlink(p.c_str(), d.file("other.sav").c_str()), 0);
         ASSERT_EQ(::symlink(d.file("other.sav").c_str(), p.c_str()), 0);
     },
     erSaveLinkLoop},
    // A device that never ends: a reader that took it would read for ever.
    {"device", [](const std::string& p, const ScratchDir&) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
     erSaveNotRegular},
    {"missing", [](const std::string&, const ScratchDir&) {}, erSaveNotFound},
    {"dangling link",
     [](const std::string& p, const ScratchDir& d) { ASSERT_EQ(::symlink(d.file("gone.sav").c_str(), p.c_str()), 0); },
     erSaveNotFound},
};

TEST(OddFiles, EachIsRefusedAtOnceWithItsOwnReason)
{
    for (const OddFile& odd : kOddFiles) {
        SCOPED_TRACE(odd.what);
        ScratchDir dir;
        const std::string path = dir.file("x.sav");
        odd.make(path, dir);

        rObject why;
        std::unique_ptr<dSave> header(readSaveHeader(rPath(path.c_str()), 0, &why));
        EXPECT_EQ(header, nullptr);
        EXPECT_EQ(why.errorCode(), odd.reason) << std::hex << why.errorCode();
        EXPECT_STREQ(why.errorDetail(), path.c_str());
        EXPECT_TRUE(isFileOpenFailure(why.errorCode()));

        uint32_t reason = 0;
        EXPECT_EQ(loadSave(path, &reason), nullptr);
        EXPECT_EQ(reason, odd.reason) << std::hex << reason;
    }
}

TEST(OddFiles, NoPermissionIsNamedAsSuch)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads any file";
    ScratchDir dir;
    const std::string path = dir.file("locked.sav");
    writeSave(path, samplegen::demoSave(3));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    uint32_t reason = 0;
    EXPECT_EQ(loadSave(path, &reason), nullptr);
    EXPECT_EQ(reason, erSaveNoAccess);
}

// The format's lengths and positions are 32-bit: a file past 2 GiB is refused
// at once, before anything of it is read (a sparse file takes no room).
TEST(OddFiles, AFileOfTwoGibibytesOrMoreIsTooLargeForASave)
{
    ScratchDir dir;
    const std::string path = dir.file("huge.sav");
    writeSave(path, samplegen::demoSave(3));
    ASSERT_EQ(::truncate(path.c_str(), off_t(1) << 31), 0);

    uint32_t reason = 0;
    EXPECT_EQ(loadSave(path, &reason), nullptr);
    EXPECT_EQ(reason, erSaveTooLarge) << std::hex << reason;

    // The same when the stream was opened some other way.
    rDosStream file;
    ASSERT_TRUE(file.open(path.c_str(), omReadOnly));
    dSave save(rPath(path.c_str()), 0);
    EXPECT_FALSE(save.Load(file, shippedCatalogue()));
    EXPECT_EQ(save.errorCode(), erSaveTooLarge);
}

std::string gameText(const char* utf8)
{
    std::string text;
    utf8ToCp1251(utf8, text);
    return text;
}

// A NUL inside a name or text is refused with a reason that says where: the
// list and the variable, or the header field.
TEST(NulBytes, TheReasonNamesWhereTheNulIs)
{
    const struct {
        Broken kind;
        std::string detail;
    } cases[] = {
        {Broken::NulInVarName, gameText("список глобальных переменных, переменная «cnt_boss_killed»")},
        {Broken::NulInVarText, gameText("список глобальных переменных, переменная «s_note»")},
        {Broken::NulInTitle, gameText("название")},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string path = dir.file("nul.sav");
        writeSave(path, samplegen::brokenSave(c.kind, 4));
        rDosStream file;
        rObject why;
        ASSERT_TRUE(openSaveFile(file, rPath(path.c_str()), why));
        dSave save(rPath(path.c_str()), 0);
        EXPECT_FALSE(save.Load(file, shippedCatalogue()));
        EXPECT_EQ(save.errorCode(), erSaveNulByte);
        EXPECT_EQ(std::string(save.errorDetail() ? save.errorDetail() : ""), c.detail);
    }
}

}  // namespace

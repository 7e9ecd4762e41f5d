// The listing of one folder's saves shared by the load dialog and the tool.
#include "savefixture.h"
#include "savelisting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

void setTime(const std::string& path, time_t mtime)
{
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void writeTitled(const std::string& path, const char* title, time_t mtime)
{
    samplegen::DemoOptions options;
    options.title = title;
    options.mapBytes = 16 * 1024;
    writeSave(path, samplegen::demoSave(7, options));
    setTime(path, mtime);
}

}  // namespace

TEST(SaveListing, NewestFirstSameTimesByPathAndOnlyReadableSaves)
{
    ScratchDir dir;
    writeTitled(dir.file("b.sav"), "b", 2000);
    writeTitled(dir.file("c.sav"), "c", 3000);
    writeTitled(dir.file("a.sav"), "a", 2000);  // same time as b: by path
    writeTitled(dir.file("d.SAV"), "d", 1000);  // the extension in any letter case
    writeTitled(dir.file("e.bak"), "e", 9000);  // another extension
    writeBytes(dir.file("bad.sav"), std::string("ErSx") + std::string(20000, '\0'));
    setTime(dir.file("bad.sav"), 9000);
    std::filesystem::create_directory(dir.file("folder.sav"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.sav").c_str(), 0600), 0);  // never waited on

    const SaveListing listing = listSaves(rPath(dir.path().c_str()));
    std::vector<std::string> titles;
    for (const auto& save : listing.saves)
        titles.push_back(save->headerText.c_str());
    EXPECT_EQ(titles, (std::vector<std::string>{"c", "a", "b", "d"}));
    // The FIFO is no file to read, and says so; the file that is no save is
    // left out without a word.
    ASSERT_EQ(listing.unreadable.size(), 1u);
    EXPECT_NE(std::string(listing.unreadable[0]->errorDetail()).find("pipe.sav"), std::string::npos);

    const SaveListing missing = listSaves(rPath(dir.file("missing").c_str()));
    EXPECT_TRUE(missing.saves.empty());
    EXPECT_TRUE(missing.unreadable.empty());
}

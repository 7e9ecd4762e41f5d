/*
 * Tests saveToFile on real files: the previous file becomes the backup, the file's permissions are
 * kept, and a file that changed since loading is refused. It also checks that a failure at any
 * step leaves the save, the backup and the work folder untouched. Other cases cover saving to
 * another path without a backup, a read-only folder, and backupPathFor's naming. The fixture
 * writes a generated demo save, keeps its bytes in original and loads the model from it.
 * setSaveFaultHook lets a test make a chosen step fail, and TearDown clears the hook again.
 */
#include "rsystem.h"
#include "saveerrors.h"
#include "savefile.h"
#include "savefixture.h"
#include "savelayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class SaveProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = asString(writeSave(path, samplegen::demoSave(31)).bytes);
        model = loadSave(path);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override { setSaveFaultHook(nullptr); }

    ScratchDir dir;
    std::string path = dir.file("slot1.sav");
    std::string backup = dir.file("slot1.bak");
    std::string original;
    std::unique_ptr<dSave> model;
};

TEST_F(SaveProcedure, KeepsThePreviousFileAsTheBackup)
{
    writeBytes(backup, "an older backup");
    model->character(0)->money = 1;
    // Whatever backup already existed is overwritten with the file as it was before this save.
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()))) << std::hex << model->errorCode();
    EXPECT_EQ(readBytes(backup), original);
    const std::string first = readBytes(path);
    ASSERT_NE(loadSave(path), nullptr);

    // A second save keeps only the state before it.
    model->character(0)->money = 2;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())));
    EXPECT_EQ(readBytes(backup), first);
    EXPECT_EQ(workFolderFiles().size(), 2u);  // only the model's own decoded data
    std::unique_ptr<dSave> back = loadSave(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->character(0)->money, 2);
}

TEST_F(SaveProcedure, KeepsTheFilesPermissions)
{
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The chmod alters the file on disk, so the recorded fingerprint is taken again to make the
    // file count as the one that was loaded.
    model->fileLayout().sourceFingerprint = fingerprintOf(path.c_str());
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(SaveProcedure, RefusedWhenTheFileChangedAfterLoading)
{
    // A different save is written over the file after the model was loaded, standing for a change
    // made by another program.
    const std::string byTheGame = asString(writeSave(path, samplegen::demoSave(32)).bytes);
    EXPECT_FALSE(saveToFile(*model, rPath(path.c_str())));
    EXPECT_EQ(model->errorCode(), erSaveSourceChanged);
    EXPECT_EQ(readBytes(path), byTheGame);
    EXPECT_FALSE(fileExists(backup));
}

SaveStep failingStep;
// Returning true makes the save fail at that step.
bool failAtStep(SaveStep step)
{
    return step == failingStep;
}

// Whatever step fails, the save and the older backup stay as they were: the
// backup changes only with a save that succeeds.
TEST_F(SaveProcedure, AFailureAtAnyStepLeavesTheSaveAndTheOlderBackupAlone)
{
    const std::vector<std::string> before = workFolderFiles();
    for (bool hadBackup : {false, true}) {
        if (hadBackup)
            writeBytes(backup, "an older backup");
        for (SaveStep step :
             {SaveStep::TempFile, SaveStep::Write, SaveStep::Flush, SaveStep::Backup, SaveStep::Replace}) {
            failingStep = step;
            setSaveFaultHook(failAtStep);
            model->character(0)->money = 4242;
            EXPECT_FALSE(saveToFile(*model, rPath(path.c_str()))) << int(step);
            EXPECT_NE(model->errorCode(), 0u);
            EXPECT_EQ(readBytes(path), original) << int(step);
            if (hadBackup)
                EXPECT_EQ(readBytes(backup), "an older backup") << int(step);
            else
                EXPECT_FALSE(fileExists(backup)) << int(step);
            // The folder must hold only the save, plus the backup when there is one, so no
            // temporary file may be left behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), hadBackup ? 2 : 1) << int(step);
            EXPECT_EQ(workFolderFiles(), before) << int(step);
        }
    }
    // After all those failures the model still saves correctly.
    setSaveFaultHook(nullptr);
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str()))) << std::hex << model->errorCode();
    std::unique_ptr<dSave> back = loadSave(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->character(0)->money, 4242);
    EXPECT_EQ(readBytes(backup), original);
}

TEST_F(SaveProcedure, ToAnotherFileWithoutBackup)
{
    const std::string other = dir.file("copy.sav");
    model->character(0)->money = 5;
    // The third argument turns the backup off, so neither the target nor the source file gets one.
    ASSERT_TRUE(saveToFile(*model, rPath(other.c_str()), false));
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(fileExists(dir.file("copy.bak")));
    EXPECT_FALSE(fileExists(backup));
    std::unique_ptr<dSave> back = loadSave(other);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->character(0)->money, 5);
}

TEST_F(SaveProcedure, AReadOnlyFolderFailsWithoutHarm)
{
    // Permission bits do not stop the superuser, so the failure this test expects would not
    // happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(saveToFile(*model, rPath(path.c_str())));
    ::chmod(dir.path().c_str(), 0755);
    // The permissions were restored before this check, so reading the file works and the scratch
    // folder can be removed afterwards.
    EXPECT_EQ(readBytes(path), original);
}

TEST(BackupName, ReplacesTheExtension)
{
    // The extension is replaced. A name without one gets ".bak" appended, and a dot in a folder
    // name is not taken as an extension.
    EXPECT_STREQ(backupPathFor(rPath("/a/b/slot.sav")).c_str(), "/a/b/slot.bak");
    EXPECT_STREQ(backupPathFor(rPath("/a/b.d/slot")).c_str(), "/a/b.d/slot.bak");
}

}  // namespace

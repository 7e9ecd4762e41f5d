/*
 * Tests that SaveProgress reports how far a load and a save have got, and that a cancel request
 * stops a save only while the new file is still being made. The Progress fixture writes a
 * generated save into a scratch folder, keeps the exact file bytes in original and loads a model
 * from that file. A progress object reaches a load through dSave::reportProgressTo and reaches a
 * save through SaveOptions::progress. The save fault hook is used here only to request a cancel at
 * a chosen step; it always returns false, so no step is made to fail by the hook itself.
 */
#include "shippedcatalogue.h"
#include "rdosstrm.h"
#include "saveerrors.h"
#include "savefile.h"
#include "savefixture.h"
#include "saveprogress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // original holds the bytes as written, so tests can check that a stopped save left the
        // file byte for byte as it was.
        original = asString(writeSave(path, samplegen::largeSave(3, 2, 3, 200, 4)).bytes);
        model = loadSave(path);
        ASSERT_NE(model, nullptr);
    }
    // The hook is a process-wide setting and cancelAtStep dereferences a pointer to a local of a
    // finished test, so it must not outlive the test.
    void TearDown() override { setSaveFaultHook(nullptr); }

    // The progress object is attached before LoadFile so that the whole load reports into it.
    bool load(dSave& into, SaveProgress& progress)
    {
        into.reportProgressTo(&progress);
        return into.LoadFile(shippedCatalogue());
    }

    ScratchDir dir;
    std::string path = dir.file("slot1.sav");
    std::string backup = dir.file("slot1.bak");
    std::string original;
    std::unique_ptr<dSave> model;
};

TEST_F(Progress, LoadAndSaveTellHowFarTheyAre)
{
    // This test saves a model of its own. The fixture's model would keep the
    // file open, which on Windows stops any replace of it.
    model.reset();
    SaveProgress progress;
    dSave loaded(rPath(path.c_str()), 0);
    ASSERT_TRUE(load(loaded, progress));
    // During a load the total is the size of the file on disk, while done only has to pass the
    // halfway mark without going beyond the total.
    EXPECT_EQ(progress.total(), int64_t(original.size()));
    EXPECT_GT(progress.done(), progress.total() / 2);
    EXPECT_LE(progress.done(), progress.total());

    SaveOptions options;
    options.progress = &progress;
    loaded.character(0)->money = 77;
    ASSERT_TRUE(saveToFile(loaded, rPath(path.c_str()), options)) << std::hex << loaded.errorCode();
    EXPECT_GT(progress.total(), int64_t(original.size()));  // the decoded data is larger than the file
    EXPECT_EQ(progress.done(), progress.total());
    // Once the save has completed, cancellable() reports false.
    EXPECT_FALSE(progress.cancellable());
    EXPECT_EQ(loadSave(path)->character(0)->money, 77);
}

TEST_F(Progress, ACancelledLoadFailsWithItsOwnReason)
{
    SaveProgress progress;
    // The cancel is requested before the load starts, and the load must still fail with
    // erSaveCancelled rather than with some read error.
    progress.requestCancel();
    dSave loaded(rPath(path.c_str()), 0);
    EXPECT_FALSE(load(loaded, progress));
    EXPECT_EQ(loaded.errorCode(), erSaveCancelled);
}

// The hook takes only a SaveStep, so the progress object, the step to cancel at and the outcome
// are passed through globals.
SaveProgress* cancelledProgress = nullptr;
SaveStep cancelAt;
bool requestedCancel = false;
// Records the value requestCancel returns, which the test uses to tell an accepted cancel from a
// refused one.
bool cancelAtStep(SaveStep step)
{
    if (step == cancelAt)
        requestedCancel = cancelledProgress->requestCancel();
    return false;
}

// A cancel asked while the new file is still being made stops the save
// with nothing changed; once the new file starts replacing the old one the
// cancel is refused and the save completes.
TEST_F(Progress, ASaveStopsOnlyBeforeTheReplace)
{
    // Each case must leave the work folder as it was, so no decoded or temporary data may remain
    // after either a stopped or a finished save.
    const std::vector<std::string> workBefore = workFolderFiles();
    struct Case {
        SaveStep step;
        bool stops;
    };
    for (const Case& c : {Case{SaveStep::TempFile, true}, Case{SaveStep::Write, true}, Case{SaveStep::Flush, true},
                          Case{SaveStep::Backup, false}, Case{SaveStep::Replace, false}}) {
        SaveProgress progress;
        cancelledProgress = &progress;
        cancelAt = c.step;
        setSaveFaultHook(cancelAtStep);
        const std::string before = readBytes(path);
        // The money changes in every case, so a save that goes through always changes the file and
        // the EXPECT_NE check has something to detect.
        model->character(0)->money += 1;
        SaveOptions options;
        options.progress = &progress;
        const bool saved = saveToFile(*model, rPath(path.c_str()), options);
        EXPECT_EQ(saved, !c.stops) << int(c.step);
        EXPECT_EQ(requestedCancel, c.stops) << int(c.step);
        if (c.stops) {
            EXPECT_EQ(model->errorCode(), erSaveCancelled) << int(c.step);
            EXPECT_EQ(readBytes(path), before) << int(c.step);
        } else {
            EXPECT_NE(readBytes(path), before) << int(c.step);
        }
        // This check applies to cancelled and completed saves alike.
        EXPECT_EQ(workFolderFiles(), workBefore) << int(c.step);
    }
}

// A cancel in the middle of the compression (not only between steps).
TEST_F(Progress, ACancelDuringTheWriteLeavesNothingBehind)
{
    const std::vector<std::string> workBefore = workFolderFiles();
    SaveProgress progress;
    std::atomic<bool> stop{false};
    // The thread waits until done() is no longer zero, so the cancel lands after the writing has
    // begun. The stop flag lets the thread end even if the save never reports progress.
    std::thread canceller([&] {
        while (!stop && progress.done() == 0)
            std::this_thread::yield();
        progress.requestCancel();
    });
    model->character(0)->money = 5;
    SaveOptions options;
    options.progress = &progress;
    const bool saved = saveToFile(*model, rPath(path.c_str()), options);
    stop = true;
    canceller.join();
    // The two threads race, so a save that wins cannot test the cancel and the test is skipped
    // instead.
    if (saved)
        GTEST_SKIP() << "the save finished before the cancel came";
    EXPECT_EQ(model->errorCode(), erSaveCancelled);
    EXPECT_EQ(readBytes(path), original);
    // The cancel comes before the Backup step, so no backup may have been made.
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(workFolderFiles(), workBefore);
}

}  // namespace

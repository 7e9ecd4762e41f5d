// Many runs of the tool on one save at the same time, each adding its own
// variable: they take turns under the folder's lock, so no run writes over
// another's edit, also when some are killed while they hold the lock.
#include "clifixture.h"

#include "rsystem.h"
#include "savelock.h"

#include <QProcess>

#include <chrono>
#include <csignal>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using Concurrency = CliTest;

constexpr int kWriters = 8;

std::unique_ptr<QProcess> startSet(const std::string& save, const QString& name)
{
    auto process = std::make_unique<QProcess>();
    process->start(QString::fromUtf8((programFolder() + "vesk-save").c_str()),
                   {"set", q(save), "global", name, "1", "--create", "number"});
    return process;
}

bool hasVariable(const dSave& save, const QString& name)
{
    return save.globalVars.find(name.toLatin1().constData()) != nullptr;
}

TEST_F(Concurrency, WritersTakeTurnsAndNoEditIsLost)
{
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.push_back(startSet(save, QStringLiteral("cc_%1_%2").arg(round).arg(i)));
        for (int i = 0; i < kWriters; ++i) {
            ASSERT_TRUE(writers[i]->waitForFinished(60000)) << round << "/" << i;
            EXPECT_EQ(writers[i]->exitCode(), 0) << writers[i]->readAllStandardError().toStdString();
        }
    }
    std::unique_ptr<dSave> final = loadModel(save);
    ASSERT_NE(final, nullptr);
    for (int round = 0; round < 5; ++round)
        for (int i = 0; i < kWriters; ++i)
            EXPECT_TRUE(hasVariable(*final, QStringLiteral("cc_%1_%2").arg(round).arg(i))) << round << "/" << i;
}

// Some writers die at random moments, perhaps holding the lock: the kernel
// drops it with them, the others go on, and every writer that reported
// success has its edit in the final file.
TEST_F(Concurrency, WritersKilledWhileHoldingTheLockLoseNoOneElsesEdit)
{
    std::mt19937 random(20261213u);
    std::uniform_int_distribution<int> pause(0, 40);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.push_back(startSet(save, QStringLiteral("kk_%1_%2").arg(round).arg(i)));
        for (int i = 0; i < kWriters; i += 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            writers[i]->kill();
        }
        std::vector<bool> succeeded;
        for (int i = 0; i < kWriters; ++i) {
            ASSERT_TRUE(writers[i]->waitForFinished(60000));
            const bool ended = writers[i]->exitStatus() == QProcess::NormalExit;
            succeeded.push_back(ended && writers[i]->exitCode() == 0);
            // A writer that was not killed never fails: it waits its turn.
            EXPECT_TRUE(!ended || succeeded.back()) << writers[i]->readAllStandardError().toStdString();
        }
        std::unique_ptr<dSave> final = loadModel(save);
        ASSERT_NE(final, nullptr) << "round " << round;
        for (int i = 0; i < kWriters; ++i) {
            const QString name = QStringLiteral("kk_%1_%2").arg(round).arg(i);
            EXPECT_TRUE(!succeeded[i] || hasVariable(*final, name)) << round << "/" << i;
        }
    }
}

// A writer that finds the folder locked waits as long as --wait says, then
// fails with the reason and leaves the save alone.
TEST_F(Concurrency, AWriterGivesUpAfterItsWait)
{
    SaveFolderLock other;
    ASSERT_EQ(other.acquire(rPath((dir.path() + "/").c_str()), 0), SaveFolderLock::Result::locked);
    const RunResult busy = runTool({"--wait", "0.2", "set", q(save), "global", "cli_number", "5"});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("записывает другая программа"))) << busy.err.toStdString();
    expectUntouched();

    // Released while the next one waits: it goes ahead.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.release();
    });
    const RunResult waited = runTool({"--wait", "10", "set", q(save), "global", "cli_number", "5"});
    release.join();
    EXPECT_EQ(waited.exitCode, 0) << waited.err.toStdString();

    const RunResult bad = runTool({"--wait", "soon", "resave", q(save)});
    EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace

// The save procedure on Windows's own terms: another program holding the
// save, the read-only attribute, names that compare without regard to case,
// drive letters, long paths and names Windows cannot hold. Built and run
// only for Windows (under Wine in CI).
#include "rplatform.h"
#include "saveerrors.h"
#include "savefile.h"
#include "savefixture.h"
#include "savelock.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Converts a UTF-8 path to UTF-16 through std::filesystem, so the wide Win32 calls get names
// outside the ANSI code pages intact.
std::wstring wide(const std::string& utf8)
{
    return fs::u8path(utf8).wstring();
}

// The names in a folder, sorted: what a save left beside itself.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A listing failure is flagged as a test failure, but whatever names holds is still returned.
    EXPECT_TRUE(platform::listFolder(folder.c_str(), names)) << folder;
    // Sorting keeps the result independent of the order in which the folder listing returns names.
    std::sort(names.begin(), names.end());
    return names;
}

class WindowsSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The save's original bytes and a distinct backup text are kept so expectUntouched can
        // compare both after a refused save.
        original = asString(writeSave(path, samplegen::demoSave(31)).bytes);
        writeBytes(backup, "an older backup");
        model = loadSave(path);
        ASSERT_NE(model, nullptr);
        // Changing money makes a successful save's bytes differ from the original, so a backup
        // turn can be told apart from an untouched file.
        model->character(0)->money = 12345;
    }
    // Clears the fault hook even when an assertion ended the test early, so faults do not carry
    // over into the next test.
    void TearDown() override { setSaveFaultHook(nullptr); }

    // The save and its backup are exactly as before, and nothing else
    // landed in the folder.
    void expectUntouched()
    {
        EXPECT_EQ(readBytes(path), original);
        EXPECT_EQ(readBytes(backup), "an older backup");
        // Only these two names may remain, so a temporary file left by a failed save shows up
        // here.
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"slot1.bak", "slot1.sav"}));
    }

    ScratchDir dir;
    std::string path = dir.file("slot1.sav");
    std::string backup = dir.file("slot1.bak");
    std::string original;
    std::unique_ptr<dSave> model;
};

TEST_F(WindowsSave, ReplacesTheSaveAndTurnsTheBackup)
{
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())))
        << std::hex << model->errorCode() << " " << std::dec << model->errorParameter();
    // After the first save the backup holds the original save, and the "an older backup" text is
    // gone.
    EXPECT_EQ(readBytes(backup), original);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"slot1.bak", "slot1.sav"}));
    {
        // A model keeps its file open, and on Windows a file held open (even
        // with delete sharing) cannot be replaced: this one goes before the
        // second save.
        std::unique_ptr<dSave> back = loadSave(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->character(0)->money, 12345u);
    }

    // A second save: the backup is the first save's result.
    const std::string first = readBytes(path);
    model->character(0)->money = 7;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())))
        << std::hex << model->errorCode() << " " << std::dec << model->errorParameter();
    // The backup turns again: it now holds the first save's result, not the original.
    EXPECT_EQ(readBytes(backup), first);
}

TEST_F(WindowsSave, AFailureAtEveryStepLeavesSaveAndBackupAsTheyWere)
{
    for (SaveStep failing :
         {SaveStep::TempFile, SaveStep::Write, SaveStep::Flush, SaveStep::Backup, SaveStep::Replace}) {
        // Static, so the lambda below can read it without capturing anything and stays convertible
        // to a plain function.
        static SaveStep target;
        target = failing;
        setSaveFaultHook([](SaveStep step) { return step == target; });
        // Clears the error left by the previous step's refusal, so each attempt starts without
        // one.
        model->clearError();
        EXPECT_FALSE(saveToFile(*model, rPath(path.c_str()))) << int(failing);
        SCOPED_TRACE(int(failing));
        // A failure at any listed step must leave both files and the folder's listing exactly as
        // before.
        expectUntouched();
    }
}

TEST_F(WindowsSave, ASaveHeldWithoutDeleteSharingIsRefusedAndNothingChanges)
{
    // As the game holds a save while it writes it: no delete sharing.
    const HANDLE held = ::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SaveOutcome outcome;
    // The handle is closed only after saveToFile returns, so the whole save runs against the held
    // file.
    const bool saved = saveToFile(*model, rPath(path.c_str()), SaveOptions{}, &outcome);
    ::CloseHandle(held);
    EXPECT_FALSE(saved);
    // The refusal comes at the replace step. The error parameter carries the system error code,
    // classified by platform::errorKind.
    EXPECT_EQ(model->errorCode(), uint32_t(erSaveReplace));
    EXPECT_EQ(platform::errorKind(int(model->errorParameter())), platform::ErrorKind::sharingViolation)
        << model->errorParameter();
    expectUntouched();
}

// Another process, started from windows_holder.exe beside the tests, holds
// the save open without delete sharing until it is ended.
class HolderProcess {
public:
    // Starts the holder with the save and a mark file as quoted arguments. It then polls up to 500
    // times at 20 ms each, about 10 seconds, for the mark to appear, and stops early if the
    // process ends. holding() is true only if the mark exists after the wait.
    HolderProcess(const std::string& file, const std::string& readyMark)
    {
        const std::wstring program =
            (fs::u8path(platform::programPath()).parent_path() / L"windows_holder.exe").wstring();
        // Each path is quoted so that spaces in the scratch folder's path do not split the
        // arguments.
        std::wstring command = L"\"" + program + L"\" \"" + wide(file) + L"\" \"" + wide(readyMark) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // command.data() is passed because CreateProcessW may write into its command-line buffer,
        // which a literal or a const string could not allow.
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process_))
            return;
        ::CloseHandle(process_.hThread);
        for (int i = 0; i < 500 && !platform::exists(readyMark.c_str()); ++i) {
            if (::WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0)
                break;  // ended without holding the file
        }
        holding_ = platform::exists(readyMark.c_str());
    }
    // Ends the holder forcibly and waits up to 5 seconds, so its handle on the save is gone before
    // the test goes on.
    ~HolderProcess()
    {
        // A null process handle means CreateProcessW failed, and there is nothing to end.
        if (!process_.hProcess)
            return;
        ::TerminateProcess(process_.hProcess, 0);
        ::WaitForSingleObject(process_.hProcess, 5000);
        ::CloseHandle(process_.hProcess);
    }
    bool holding() const { return holding_; }

private:
    // Zero-initialised so hProcess stays null unless a process was started.
    PROCESS_INFORMATION process_{};
    bool holding_ = false;
};

TEST_F(WindowsSave, ASaveHeldByAnotherProcessIsRefusedAfterABriefWaitAndNothingChanges)
{
    ScratchDir marks;
    // std::optional lets the holder end at a chosen point, before the second save, rather than at
    // the end of the test.
    std::optional<HolderProcess> holder;
    holder.emplace(path, marks.file("holding"));
    ASSERT_TRUE(holder->holding());
    SaveOutcome outcome;
    const bool saved = saveToFile(*model, rPath(path.c_str()), SaveOptions{}, &outcome);
    holder.reset();
    EXPECT_FALSE(saved);
    EXPECT_EQ(model->errorCode(), uint32_t(erSaveReplace));
    EXPECT_EQ(platform::errorKind(int(model->errorParameter())), platform::ErrorKind::sharingViolation)
        << model->errorParameter();
    expectUntouched();
    // Once the other program lets go, the same model saves (it took its file
    // up again after the refusal).
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())))
        << std::hex << model->errorCode() << " " << std::dec << model->errorParameter();
    // The retry's backup is the original save, so the refused attempt had not already turned the
    // backup.
    EXPECT_EQ(readBytes(backup), original);
}

TEST_F(WindowsSave, AReadOnlySaveIsRefusedWithItsReasonAndNothingChanges)
{
    // The attribute is restored right after the save whatever its result, so later saves and the
    // scratch folder's cleanup meet a normal file.
    ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const bool saved = saveToFile(*model, rPath(path.c_str()));
    ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(saved);
    EXPECT_EQ(model->errorCode(), uint32_t(erSaveReplace));
    // A read-only file is refused at the replace step with its own error kind, distinct from a
    // sharing violation.
    EXPECT_EQ(platform::errorKind(int(model->errorParameter())), platform::ErrorKind::readOnly)
        << model->errorParameter();
    expectUntouched();
}

TEST_F(WindowsSave, NamesCompareWithoutRegardToCase)
{
    // Only the letter case differs from path, and sameFile must see the two as one file.
    const std::string shouted = dir.path() + "/SLOT1.SAV";
    EXPECT_TRUE(platform::sameFile(path.c_str(), shouted.c_str()));
    ASSERT_TRUE(saveToFile(*model, rPath(shouted.c_str())))
        << std::hex << model->errorCode() << " " << std::dec << model->errorParameter();
    // The one save was replaced and its backup made beside it, whatever case
    // the names were given in.
    std::vector<std::string> names = namesIn(dir.path());
    // Names are lowercased before comparing, because the case of the files the save left may
    // follow either spelling.
    for (std::string& name : names)
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    EXPECT_EQ(names, (std::vector<std::string>{"slot1.bak", "slot1.sav"}));
    // The backup holds the original, so the existing slot1.sav was treated as the save rather than
    // a second file being created beside it.
    EXPECT_EQ(readBytes(backup), original);
}

TEST_F(WindowsSave, TheFolderLockPutsNothingIntoTheFolderAndKnowsItUnderAnyName)
{
    SaveFolderLock first, second;
    ASSERT_EQ(first.acquire(rPath(dir.path().c_str()), 0), SaveFolderLock::Result::locked) << first.error();
    std::string other = dir.path();
    std::transform(other.begin(), other.end(), other.begin(), ::toupper);
    std::replace(other.begin(), other.end(), '/', '\\');
    // The second lock names the same folder in upper case with backslashes and must be refused
    // while the first holds it, so the lock is recognised whatever the folder's spelling.
    EXPECT_EQ(second.acquire(rPath(other.c_str()), 0), SaveFolderLock::Result::busy);
    first.release();
    // Once released, the same spelling locks at once.
    EXPECT_EQ(second.acquire(rPath(other.c_str()), 0), SaveFolderLock::Result::locked) << second.error();
    // The folder still lists only the save and its backup, so the lock left no file in it.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"slot1.bak", "slot1.sav"}));
}

// what names the case. The instantiation below turns it into the test name.
struct PathCase {
    const char* what;
    std::string folder;  // below the scratch folder, UTF-8
};

class WindowsPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowsPaths, ASaveOpensAndSaves)
{
    ScratchDir dir;
    const std::string folder = dir.path() + "/" + GetParam().folder;
    std::error_code error;
    fs::create_directories(fs::u8path(folder), error);
    ASSERT_FALSE(error) << error.message();
    // The generator writes narrow (ANSI) names: its file is copied over.
    const std::string plain = dir.file("plain.sav");
    const std::string original = asString(writeSave(plain, samplegen::demoSave(5)).bytes);
    const std::string path = folder + "/save.sav";
    // The copy goes through u8path, so the file lands under its real wide name, which the narrow
    // generator could not write.
    fs::copy_file(fs::u8path(plain), fs::u8path(path), error);
    ASSERT_FALSE(error) << error.message();

    std::unique_ptr<dSave> model = loadSave(path);
    ASSERT_NE(model, nullptr);
    model->character(0)->money = 99;
    ASSERT_TRUE(saveToFile(*model, rPath(path.c_str())))
        << std::hex << model->errorCode() << " " << std::dec << model->errorParameter();
    std::unique_ptr<dSave> back = loadSave(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->character(0)->money, 99u);
    // A save over an existing file leaves save.bak beside it, even under a long or non-ANSI folder
    // name.
    EXPECT_TRUE(platform::exists((folder + "/save.bak").c_str()));
}

// The third case puts 120 + 1 + 120 + 1 + 60 = 302 characters below the scratch folder, and
// "/save.sav" follows, so the full path is past the 260-character limit.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsPaths,
    ::testing::Values(PathCase{"Cyrillic", "Веск/Save"},
                      // Neither Windows-1251 nor a Western ANSI code page holds these.
                      PathCase{"Outside the code pages", "セーブ ελληνικά 😀"},
                      PathCase{"Longer than 260 characters",
                               std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(60, 'c')}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
        // Test names may hold only letters, digits and underscores, so everything else is
        // stripped: "Outside the code pages" becomes "Outsidethecodepages".
        std::string name = info.param.what;
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum((unsigned char)c); }),
                   name.end());
        return name;
    });

TEST(WindowsPathNames, BackslashesAndDriveLettersNameTheSameFile)
{
    ScratchDir dir;
    const std::string path = dir.file("one.sav");
    writeBytes(path, "x");
    std::string backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_TRUE(platform::sameFile(path.c_str(), backslashed.c_str()));
    // The real path of the backslashed form must be absolute and begin with a drive letter and a
    // colon.
    const std::string real = platform::realPath(backslashed.c_str());
    // At least three characters, so real[1] is in range and a drive root such as "C:\" fits.
    ASSERT_GE(real.size(), 3u);
    EXPECT_TRUE(platform::isAbsolutePath(real.c_str())) << real;
    EXPECT_EQ(real[1], ':') << real;
    EXPECT_TRUE(platform::sameFile(real.c_str(), path.c_str())) << real;
}

struct BadName {
    const char* name;
    platform::ErrorKind kind;
};

class WindowsBadNames : public ::testing::TestWithParam<BadName> {};

TEST_P(WindowsBadNames, AreRefusedWithAReasonAndCreateNothing)
{
    ScratchDir dir;
    const std::string path = dir.file(GetParam().name);
    // openCreateNew means no existing file can let the open succeed. The error is read at once,
    // before a close could replace it.
    const int fd = platform::openFile(path.c_str(), platform::openWrite | platform::openCreateNew);
    const int error = platform::lastError();
    // Closes a handle only if a bad name was accepted, so the failed expectation below does not
    // leak it.
    if (fd >= 0)
        platform::closeFile(fd);
    EXPECT_LT(fd, 0) << GetParam().name;
    EXPECT_EQ(platform::errorKind(error), GetParam().kind) << GetParam().name << ": " << error;
    std::vector<std::string> names;
    platform::listFolder(dir.path().c_str(), names);
    // The folder must stay empty, so a name that Windows would trim, such as "save.sav." to
    // "save.sav", must not leave a file behind.
    EXPECT_TRUE(names.empty()) << names.size() << " file(s), first " << (names.empty() ? "" : names[0]);
}

// Reserved device names count whatever their case or extension, and a trailing dot or space is
// refused too. A missing folder gives notFound, not badName.
INSTANTIATE_TEST_SUITE_P(Names, WindowsBadNames,
                         ::testing::Values(BadName{"CON", platform::ErrorKind::badName},
                                           BadName{"nul.sav", platform::ErrorKind::badName},
                                           BadName{"Com1.sav", platform::ErrorKind::badName},
                                           BadName{"LPT9", platform::ErrorKind::badName},
                                           BadName{"save.sav.", platform::ErrorKind::badName},
                                           BadName{"save.sav ", platform::ErrorKind::badName},
                                           BadName{"vanished/save.sav", platform::ErrorKind::notFound}));

TEST(WindowsPathNames, ASaveIntoAFolderThatVanishedSaysSo)
{
    ScratchDir dir;
    const std::string path = dir.file("slot.sav");
    writeSave(path, samplegen::demoSave(3));
    std::unique_ptr<dSave> model = loadSave(path);
    ASSERT_NE(model, nullptr);
    const std::string gone = dir.file("gone/slot.sav");
    // Saving to a path whose folder does not exist fails, sets a non-zero error code and creates
    // nothing at that path.
    EXPECT_FALSE(saveToFile(*model, rPath(gone.c_str())));
    EXPECT_NE(model->errorCode(), 0u);
    EXPECT_FALSE(platform::exists(gone.c_str()));
}

}  // namespace

// The game-folder search on Windows: Documents\Веск through the Documents
// known folder, followed where the user (or a cloud client) redirected it.
// Built and run only for Windows (under Wine in CI).
#include "gamefolders.h"
#include "rplatform.h"
#include "savefixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring wide(const std::string& utf8)
{
    return fs::u8path(utf8).wstring();
}

// Points the user's Documents somewhere else for the test's life, as
// Windows records a redirection (the "Personal" user shell folder), and
// puts the former value back afterwards.
class RedirectedDocuments {
public:
    explicit RedirectedDocuments(const std::string& folder)
    {
        DWORD size = sizeof previous_;
        had_ = ::RegGetValueW(HKEY_CURRENT_USER, kKey, L"Personal", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                              &type_, previous_, &size)
            == ERROR_SUCCESS;
        const std::wstring value = wide(folder);
        ok_ = ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal", REG_EXPAND_SZ, value.c_str(),
                                DWORD((value.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS;
    }
    ~RedirectedDocuments()
    {
        if (had_)
            ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal", type_, previous_,
                              DWORD((wcslen(previous_) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal");
    }
    bool ok() const { return ok_; }

private:
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    wchar_t previous_[2048] = {};
    DWORD type_ = REG_EXPAND_SZ;
    bool had_ = false;
    bool ok_ = false;
};

TEST(WindowsGameFolders, FindsVeskInTheDocumentsFolderWhereverItWasRedirected)
{
    ScratchDir dir;
    // A cloud folder with a name outside the ANSI code pages.
    const std::string documents = dir.path() + "/Облако ☁/Документы";
    std::error_code error;
    fs::create_directories(fs::u8path(documents + "/Веск/Save"), error);
    ASSERT_FALSE(error) << error.message();
    // The fixture's writer takes narrow (ANSI) names: the wide stream is used.
    std::ofstream(fs::u8path(documents + "/Веск/Save/quick.sav"), std::ios::binary) << "a save";

    RedirectedDocuments redirected(documents);
    ASSERT_TRUE(redirected.ok());
    const GameFolderSearchPlaces places = GameFolderSearchPlaces::fromEnvironment();
    EXPECT_TRUE(platform::sameFile(places.systemDocuments.c_str(), documents.c_str())) << places.systemDocuments;

    const GameFolderSearch search = findGameFolders(places);
    ASSERT_EQ(search.folders.size(), 1u);
    EXPECT_TRUE(platform::sameFile(search.folders[0].path.c_str(), (documents + "/Веск").c_str()))
        << search.folders[0].path;
    EXPECT_EQ(search.folders[0].origin.kind, GameFolderOrigin::documents);
    EXPECT_EQ(search.folders[0].saveCount, 1u);
    // Only the documents folder is searched: no Wine or Proton places.
    ASSERT_EQ(search.searched.size(), 1u);
    EXPECT_NE(search.searched[0].find("Веск"), std::string::npos) << search.searched[0];
}

TEST(WindowsGameFolders, DocumentsWithoutSavesGiveNoFolderButSayWhereTheSearchLooked)
{
    ScratchDir dir;
    const std::string documents = dir.path() + "/Documents";
    std::error_code error;
    fs::create_directories(fs::u8path(documents + "/Веск/Save"), error);
    ASSERT_FALSE(error) << error.message();
    RedirectedDocuments redirected(documents);
    ASSERT_TRUE(redirected.ok());
    const GameFolderSearch search = findGameFolders(GameFolderSearchPlaces::fromEnvironment());
    EXPECT_TRUE(search.folders.empty());
    ASSERT_EQ(search.searched.size(), 1u);
}

}  // namespace

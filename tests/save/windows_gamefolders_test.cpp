// The game-folder search on Windows: Documents\Веск through the Documents
// known folder, followed where the user (or a cloud client) redirected it.
// Built and run only for Windows (under Wine in CI).
#include "gamefolders.h"
#include "rplatform.h"
#include "savefixture.h"
#include "windowsregistry.h"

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

// Points the user's Documents somewhere else, as Windows records a
// redirection (the "Personal" user shell folder).
class RedirectedDocuments : public RegistryValue {
public:
    explicit RedirectedDocuments(const std::string& folder) : RegistryValue(kUserShellFolders, L"Personal", folder) {}
};

void makeSave(const std::string& gameFolder)
{
    std::error_code error;
    fs::create_directories(fs::u8path(gameFolder + "/Save"), error);
    ASSERT_FALSE(error) << error.message();
    // The fixture's writer takes narrow (ANSI) names: the wide stream is used.
    std::ofstream(fs::u8path(gameFolder + "/Save/quick.sav"), std::ios::binary) << "a save";
}

TEST(WindowsGameFolders, FindsVeskInTheDocumentsFolderWhereverItWasRedirected)
{
    ScratchDir dir;
    // A cloud folder with a name outside the ANSI code pages.
    const std::string documents = dir.path() + "/Облако ☁/Документы";
    makeSave(documents + "/Веск");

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

TEST(WindowsGameFolders, SteamLibrariesFromTheRegistryAndTheirListAreSearchedAfterTheDocuments)
{
    ScratchDir dir;
    const std::string documents = dir.path() + "/Documents";
    makeSave(documents + "/Веск");
    // Steam's own folder is a library; a second one is listed the way Steam
    // writes it: a drive path with escaped backslashes. The second library's
    // name is outside the ANSI code pages.
    const std::string steam = dir.path() + "/Steam";
    const std::string library = dir.path() + "/Игры ☁/SteamLibrary";
    makeSave(steam + "/steamapps/common/Vesk/Веск");
    makeSave(library + "/steamapps/common/Веск Gold/Веск");
    std::error_code error;
    fs::create_directories(fs::u8path(steam + "/steamapps/common/Other game"), error);
    std::string listed = library;
    for (char& c : listed)
        if (c == '/')
            c = '\\';
    std::string escaped;
    for (char c : listed)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::ofstream(fs::u8path(steam + "/steamapps/libraryfolders.vdf"), std::ios::binary)
        << "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" << escaped << "\"\n\t}\n}\n";

    RedirectedDocuments redirected(documents);
    RegistryValue steamPath(L"Software\\Valve\\Steam", L"SteamPath", steam);
    ASSERT_TRUE(redirected.ok() && steamPath.ok());
    const GameFolderSearchPlaces places = GameFolderSearchPlaces::fromEnvironment();
    EXPECT_TRUE(platform::sameFile(places.steamFolder.c_str(), steam.c_str())) << places.steamFolder;

    const GameFolderSearch search = findGameFolders(places);
    ASSERT_EQ(search.folders.size(), 3u);
    EXPECT_EQ(search.folders[0].origin.kind, GameFolderOrigin::documents);
    const struct {
        std::string folder;
        std::string library;
        std::string game;
    } expected[] = {{steam + "/steamapps/common/Vesk/Веск", steam, "Vesk"},
                    {library + "/steamapps/common/Веск Gold/Веск", library, "Веск Gold"}};
    for (size_t i = 0; i < 2; ++i) {
        const GameFolder& found = search.folders[i + 1];
        EXPECT_EQ(found.origin.kind, GameFolderOrigin::steamGame);
        EXPECT_TRUE(platform::sameFile(found.path.c_str(), expected[i].folder.c_str())) << found.path;
        EXPECT_TRUE(platform::sameFile(found.origin.library.c_str(), expected[i].library.c_str()))
            << found.origin.library;
        EXPECT_EQ(found.origin.appId, expected[i].game);
        EXPECT_EQ(found.saveCount, 1u);
    }
    // The places looked at name both libraries and Steam's list.
    std::string searched;
    for (const std::string& place : search.searched)
        searched += place + "\n";
    EXPECT_NE(searched.find("libraryfolders.vdf"), std::string::npos) << searched;
    EXPECT_NE(searched.find("SteamLibrary/steamapps/common/*/Веск"), std::string::npos) << searched;
}

TEST(WindowsGameFolders, AMissingOrBrokenSteamFolderNeverStopsTheSearch)
{
    ScratchDir dir;
    const std::string documents = dir.path() + "/Documents";
    makeSave(documents + "/Веск");
    RedirectedDocuments redirected(documents);
    for (const std::string& steam : {dir.path() + "/no such Steam", std::string("Z:\\\\x\\<>|")}) {
        RegistryValue steamPath(L"Software\\Valve\\Steam", L"SteamPath", steam);
        ASSERT_TRUE(redirected.ok() && steamPath.ok());
        const GameFolderSearch search = findGameFolders(GameFolderSearchPlaces::fromEnvironment());
        ASSERT_EQ(search.folders.size(), 1u) << steam;
        EXPECT_EQ(search.folders[0].origin.kind, GameFolderOrigin::documents);
    }
}

}  // namespace

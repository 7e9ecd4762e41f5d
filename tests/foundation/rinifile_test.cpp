#include "codepagetext.h"
#include "rcodepage.h"
#include "rinifile.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class IniFile : public ::testing::Test {
protected:
    // The sentinel is static so that one rString serves every call. The result is turned into
    // std::string so that EXPECT_EQ compares text, not pointers.
    std::string value(const char* section, const char* key)
    {
        static const rString none("<none>");
        return ini.getValue(section, key, none).c_str();
    }
    // Reads through rPath from the same path that writeBytes just filled, so the bytes on disk are
    // exactly the given std::string, embedded NULs included.
    void load(const std::string& text)
    {
        writeBytes(dir.file("settings.ini"), text);
        ini.read(rPath(dir.file("settings.ini").c_str()));
    }
    ScratchDir dir;
    rIniFile ini;
};

TEST_F(IniFile, LookupsBySectionAndKeyWithoutCase)
{
    // The text mixes CRLF and LF endings. It also has a key before any section, a commented-out
    // key, two keys that differ only in case, a line without '=', a section repeated in another
    // case, and a last line with no line feed.
    load("; leading comment\n"
         "orphan=before any section\n"
         "[Humans]\r\n"
         "  id1 = Name  \r\n"
         "; id2=commented out\n"
         "id3=first\n"
         "ID3=second\n"
         "bare line\n"
         "[humans]\n"
         "id1=shadowed\n"
         "id9=only in the second\n"
         "[Quotes]\n"
         "double=\"a b\"\n"
         "single='x'\n"
         "lonely=\"\n"
         "mixed=\"y'\n"
         "[Last]\n"
         "tail=no line feed");
    // The spaces around both key and value are dropped: "  id1 = Name  " gives "Name".
    EXPECT_EQ(value("humans", "ID1"), "Name");
    // id3 and ID3 are the same key when case is ignored, and the first one read wins.
    EXPECT_EQ(value("HUMANS", "id3"), "first");
    EXPECT_EQ(value("humans", "id2"), "<none>");
    // A line with no '=' still becomes a key, with an empty value, so the answer is "" rather than
    // the sentinel.
    EXPECT_EQ(value("humans", "bare line"), "");
    EXPECT_EQ(value("humans", "id9"), "<none>");  // only the first section counts
    EXPECT_EQ(value("humans", "orphan"), "<none>");
    EXPECT_EQ(value("quotes", "double"), "a b");
    EXPECT_EQ(value("quotes", "single"), "x");
    // Only a matching pair of quotes is removed. A single quote, or a double quote with a single
    // one, stays in the value as written.
    EXPECT_EQ(value("quotes", "lonely"), "\"");
    EXPECT_EQ(value("quotes", "mixed"), "\"y'");
    EXPECT_EQ(value("last", "tail"), "no line feed");
    EXPECT_EQ(value("missing", "x"), "<none>");

    const rIniSection* quotes = ini.findSection("QUOTES");
    ASSERT_NE(quotes, nullptr);
    // quoted records that a pair of quotes was removed from this value.
    EXPECT_TRUE(quotes->find("double")->quoted);
    EXPECT_FALSE(quotes->find("mixed")->quoted);
}

TEST_F(IniFile, DosFileReadsLikeTheWindowsOne)
{
    std::string windowsText =
        win("[humans]\nhero=Эрик Северный\nlisa=Лиза Быстрая\n"
            "[locations]\naryaneast=Восточный район Арийского города, где стоят старые заводы и склады\n"
            "norcity=Северный город с портом, рынком и жёлтыми кварталами у самой воды\n"
            "prodzone=Промышленная зона, оружейный завод и угольный карьер за стеной\n");
    load(windowsText);
    EXPECT_FALSE(ini.wasDos());
    const std::string fromWindows = value("humans", "hero") + "|" + value("locations", "norcity");

    load(toDos(windowsText));
    EXPECT_TRUE(ini.wasDos());
    EXPECT_EQ(value("humans", "hero") + "|" + value("locations", "norcity"), fromWindows);
    EXPECT_EQ(value("humans", "hero"), win("Эрик Северный"));
}

TEST_F(IniFile, ShortDosFileDecidesByTheLargerCount)
{
    load(toDos(win("[humans]\nhero=Эрик\n")));
    EXPECT_TRUE(ini.wasDos());
    EXPECT_EQ(value("humans", "hero"), win("Эрик"));
}

TEST_F(IniFile, MissingFileGivesEmptySettings)
{
    // A file that does not exist is no failure here: the settings are simply empty and every
    // lookup gives the sentinel.
    ini.read(rPath(dir.file("absent.ini").c_str()));
    EXPECT_EQ(ini.count(), 0u);
    EXPECT_EQ(value("humans", "hero"), "<none>");
}

TEST_F(IniFile, BinaryJunkNeitherCrashesNorHangs)
{
    // Each step keeps the top byte of a fixed-seed multiplicative recurrence, so every run reads
    // the same 200000 bytes.
    std::string junk;
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        junk += char(x >> 24);
    }
    // The section written before the junk must still read correctly.
    load("[a]\nk=v\n" + junk + "\n[b]\nk2=v2");
    EXPECT_EQ(value("a", "k"), "v");
    // The length 12 is given explicitly so that the embedded NULs stay in the string. The only
    // expectation is that read returns.
    load(std::string("[x\0y]\nk=v\0w\n", 12));
    SUCCEED();
}

// A NUL byte inside a line is damage: the line is left out whole, so that
// neither half passes for a name of its own ("hero" must not answer for
// "hero\0x", nor "tail" appear as a key).
TEST_F(IniFile, ALineWithANulByteIsLeftOutWhole)
{
    // 66 is the full byte count, NULs included: 9 + 15 + 12 + 20 + 10.
    load(std::string("[humans]\n"
                     "hero=Artem\0xyz\n"
                     "lisa\0x=Lisa\n"
                     "boris=Boris\0\0tail=1\n"
                     "yozh=Yozh\n",
                     66));
    EXPECT_EQ(value("humans", "hero"), "<none>");
    EXPECT_EQ(value("humans", "lisa"), "<none>");
    EXPECT_EQ(value("humans", "boris"), "<none>");
    EXPECT_EQ(value("humans", "tail"), "<none>");
    EXPECT_EQ(value("humans", "xyz"), "<none>");
    EXPECT_EQ(value("humans", "yozh"), "Yozh");
    // Three lines carry a NUL and count as damaged. The clean yozh line after them is still read.
    EXPECT_EQ(ini.damagedLines(), 3u);
}

TEST_F(IniFile, ExtensionIsAddedWhenMissing)
{
    // The file is written as named.ini but opened as "named", so the lookup succeeds only if the
    // reader adds the ini extension.
    writeBytes(dir.file("named.ini"), "[s]\nk=v\n");
    rIniFile named(rPath(dir.file("named").c_str()));
    EXPECT_EQ(named.getValue("s", "k", rString("")), "v");
    EXPECT_STREQ(named.fileName().extension().c_str(), "ini");
}

}  // namespace

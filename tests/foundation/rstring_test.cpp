/*
 * Tests rString: capacity growth, case folding of Cyrillic bytes, unsigned comparison, wildcard
 * matching, positional format arguments, path normalisation and path parts in both separator
 * styles, slicing and searching, tokens, conversion of code page 866 text, and loading texts from
 * an installed string table. Cyrillic literals go through win before they are compared or matched.
 */
#include "codepagetext.h"
#include "rcodepage.h"
#include "rstring.h"
#include "rstringtable.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The default capacity is 128. Two hundred characters exceed it, and one growth step of 1024 to a
// capacity of 1152 holds them all.
TEST(String, GrowsOnceByItsDelta)
{
    rString s;
    EXPECT_EQ(s.limit(), 128u);
    for (int i = 0; i < 200; ++i)
        s.appendChar('x');
    EXPECT_EQ(s.length(), 200u);
    EXPECT_EQ(s.limit(), 128u + 1024u);
    s.appendChar(0);  // a NUL appends nothing
    EXPECT_EQ(s.length(), 200u);
}

TEST(String, FoldsCyrillicLetters)
{
    const std::string fir = win("ёлка"), FIR = win("ЁЛКА");
    rString lower(fir.c_str());
    EXPECT_EQ(lower.compareNoCase(FIR.c_str()), 0);
    EXPECT_NE(lower.compare(FIR.c_str()), 0);
    // fold maps a lowercase byte to its uppercase one and leaves other bytes as they are, 0xB3
    // among them.
    EXPECT_EQ(rString::fold(0xE0), 0xC0);  // а -> А
    EXPECT_EQ(rString::fold(0xFF), 0xDF);  // я -> Я
    EXPECT_EQ(rString::fold(0xB8), 0xA8);  // ё -> Ё
    EXPECT_EQ(rString::fold('z'), 'Z');
    EXPECT_EQ(rString::fold(0xB3), 0xB3);  // other letters stay

    rString upper(win("абв").c_str());
    upper.toUpper();
    EXPECT_EQ(std::string(upper.c_str()), win("АБВ"));
}

TEST(String, CompareOrdersBytesUnsigned)
{
    // compare answers -1, 0 or 1 and compares bytes as unsigned. Under compareNoCase a shorter
    // text that is a prefix of the other sorts first.
    EXPECT_EQ(rString("a").compare("b"), -1);
    EXPECT_EQ(rString("\xE0").compare("a"), 1);  // 0xE0 sorts after ASCII
    EXPECT_EQ(rString("abc").compare("abc"), 0);
    EXPECT_EQ(rString("ab").compareNoCase("ABC"), -1);
    EXPECT_EQ(rString("ABD").compareNoCase("abc"), 1);
}

struct MatchCase {
    const char* text;
    const char* patterns;
    bool caseSensitive;
    bool expected;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" ~ \"" << c.patterns << '"';
}

class Matches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matches, Pattern)
{
    const MatchCase& c = GetParam();
    // The third argument inverts the result, so every row is checked both ways.
    EXPECT_EQ(rString(c.text).matches(c.patterns, c.caseSensitive, false), c.expected) << c.text << " ~ " << c.patterns;
    EXPECT_EQ(rString(c.text).matches(c.patterns, c.caseSensitive, true), !c.expected);
}

// ';' separates alternatives, '*' matches any run, '?' one character and '#' one digit. An empty
// pattern matches only empty text, and the case-sensitive "*.sav" misses "SAVE1.SAV".
INSTANTIATE_TEST_SUITE_P(
    Table, Matches,
    ::testing::Values(MatchCase{"SAVE1.SAV", "*.sav;*.txt", false, true},
                      MatchCase{"notes.txt", "*.sav;*.txt", false, true},
                      MatchCase{"notes.doc", "*.sav;*.txt", false, false}, MatchCase{"SAVE1.SAV", "*.sav", true, false},
                      MatchCase{"5x", "#?", false, true}, MatchCase{"x5", "#?", false, false},
                      MatchCase{"a", "a*", false, true},
                      MatchCase{"a", "a**", false, false},  // two stars where the text ends
                      MatchCase{"ab", "a**", false, true},  // stars act as one while text remains
                      MatchCase{"", "*", false, true}, MatchCase{"", "", false, true},
                      MatchCase{"abc", "", false, false}, MatchCase{"new_variable_0001", "*VAR*", false, true},
                      MatchCase{"abc", "*a?c*", false, true}, MatchCase{"aXc", "*a?c*", false, true},
                      MatchCase{"ABC", "*a?c*", false, true}, MatchCase{"ab", "*a?c*", false, false},
                      MatchCase{"aaab", "*a*b", false, true},  // needs backtracking past early hits
                      MatchCase{"abab", "*ab", false, true}, MatchCase{"abac", "*ab", false, false},
                      MatchCase{"x12y", "x##y", false, true}, MatchCase{"x1ay", "x##y", false, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return "case" + std::to_string(info.index); });

TEST(String, MatchesCyrillicWithoutCase)
{
    const std::string name = win("Переменная_Ёж"), pattern = win("*ПЕРЕМ*ёж*");
    // With its default arguments matches ignores case, and that includes the Cyrillic letters.
    EXPECT_TRUE(rString(name.c_str()).matches(pattern.c_str()));
}

TEST(String, FormatsWithPositionsInTheirOwnOrderOnEverySystem)
{
    // The save layer's messages number their arguments ("%1$s", "%2$u");
    // Windows's C runtime knows no positions.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"«%1$s» is %2$u long", "«title» is 64 long"},
        {"%1$.0s%2$u characters", "64 characters"},
        {"%s: %u, 100%% sure", "title: 64, 100% sure"},
    };
    for (const auto& c : cases) {
        rString text;
        // The same two arguments are passed to every format.
        ASSERT_TRUE(text.format(c.format, "title", 64u)) << c.format;
        EXPECT_STREQ(text.c_str(), c.expected) << c.format;
    }
}

struct PathCase {
    const char* path;
    const char* base;
    bool unix;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class Normalise : public ::testing::TestWithParam<PathCase> {};

TEST_P(Normalise, Path)
{
    const PathCase& c = GetParam();
    rString s(c.path);
    s.setUnixStyle(c.unix);
    // normalise removes "." segments and resolves ".." against the name before it. A relative path
    // is joined to base whether or not base ends in a separator. In Windows style a dot ending a
    // name is dropped ("d." gives "d"), while Unix style keeps it, as well as ".." inside a name,
    // and "/a/." gives "/a/".
    ASSERT_TRUE(s.normalise(c.base));
    EXPECT_STREQ(s.c_str(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Normalise,
                         ::testing::Values(PathCase{"C:\\a\\b\\..\\c\\.\\d.", nullptr, false, "C:\\a\\c\\d"},
                                           PathCase{"a\\b", "C:\\x", false, "C:\\x\\a\\b"},
                                           PathCase{"a\\b", "C:\\x\\", false, "C:\\x\\a\\b"}),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

#ifndef _WIN32
// Paths from the root of a POSIX file system: on Windows such a path is
// taken on the current drive (below).
INSTANTIATE_TEST_SUITE_P(
    PosixRooted, Normalise,
    ::testing::Values(PathCase{"/a/b/../c/./d", nullptr, true, "/a/c/d"},
                      PathCase{"/a/b/c/../../d", nullptr, true, "/a/d"}, PathCase{"x/y", "/base", true, "/base/x/y"},
                      PathCase{"/saves/v1..2/x.sav", nullptr, true, "/saves/v1..2/x.sav"},  // ".." inside a name
                      PathCase{"/saves/dir./x.", nullptr, true, "/saves/dir./x."},          // dots that end names
                      PathCase{"/a/.", nullptr, true, "/a/"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return "case" + std::to_string(info.index); });
#else
// Windows: a path from the root of the current drive or share keeps only
// the drive or the share of the folder it is taken in.
INSTANTIATE_TEST_SUITE_P(Windows, Normalise,
                         ::testing::Values(PathCase{"/saves/x.sav", "Z:/games/u", true, "Z:/saves/x.sav"},
                                           PathCase{"\\work\\x.sav", "C:/Games", true, "C:\\work\\x.sav"},
                                           PathCase{"/a/../b", "//server/share/saves", true, "//server/share/b"},
                                           PathCase{"D:/a/b", "C:/x", true, "D:/a/b"},
                                           PathCase{"a/b", "C:/x", true, "C:/x/a/b"}),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             return "case" + std::to_string(info.index);
                         });
#endif

TEST(String, PathPartsInBothStyles)
{
    // Inside this test "win" names this local string, not the helper. The dot in "dir.x" lies in
    // the folder, so the file has no extension and replaceExtension appends one.
    rString win("C:\\dir.x\\prog");
    EXPECT_STREQ(win.fileName().c_str(), "prog");
    EXPECT_STREQ(win.directory().c_str(), "C:\\dir.x\\");
    EXPECT_STREQ(win.extension().c_str(), "");
    win.replaceExtension("err");
    EXPECT_STREQ(win.c_str(), "C:\\dir.x\\prog.err");

    rString exe("prog.exe");
    exe.replaceExtension("err");
    EXPECT_STREQ(exe.c_str(), "prog.err");
    // defaultExtension adds ".ini" only when there is no extension yet.
    exe.defaultExtension("ini");
    EXPECT_STREQ(exe.c_str(), "prog.err");
    rString bare("prog");
    bare.defaultExtension("ini");
    EXPECT_STREQ(bare.c_str(), "prog.ini");

    // With a drive and no separator, the directory is just the drive, "C:".
    rString drive("C:name.txt");
    EXPECT_STREQ(drive.fileName().c_str(), "name.txt");
    EXPECT_STREQ(drive.directory().c_str(), "C:");
    EXPECT_STREQ(drive.extension().c_str(), "txt");

    rString hidden(".profile");
    EXPECT_STREQ(hidden.extension().c_str(), "");  // a leading dot starts no extension

    // A root keeps its separator. ensureTrailingSeparator adds one only when it is missing, so
    // calling it twice leaves a single one.
    rString root("C:\\");
    root.removeTrailingSeparator();
    EXPECT_STREQ(root.c_str(), "C:\\");
    rString dir("C:\\dir\\");
    dir.removeTrailingSeparator();
    EXPECT_STREQ(dir.c_str(), "C:\\dir");
    dir.ensureTrailingSeparator();
    dir.ensureTrailingSeparator();
    EXPECT_STREQ(dir.c_str(), "C:\\dir\\");

    // rPath gives a Unix-style string, so '/' separates the parts.
    rString unix = rPath("/home/u/Save/slot.sav");
    EXPECT_STREQ(unix.fileName().c_str(), "slot.sav");
    EXPECT_STREQ(unix.directory().c_str(), "/home/u/Save/");
    unix.replaceExtension("bak");
    EXPECT_STREQ(unix.c_str(), "/home/u/Save/slot.bak");
    rString unixRoot = rPath("/");
    unixRoot.removeTrailingSeparator();
    EXPECT_STREQ(unixRoot.c_str(), "/");
}

TEST(String, EditingAndSlicing)
{
    // trim removes spaces, tabs, CR and LF from both ends.
    rString s("  \t hello \r\n");
    s.trim();
    EXPECT_STREQ(s.c_str(), "hello");
    // mid clamps a count that runs past the end. A negative start, a start at the end or a zero
    // count gives an empty string, and right with more than the length gives the whole string.
    EXPECT_STREQ(s.mid(1, 3).c_str(), "ell");
    EXPECT_STREQ(s.mid(1).c_str(), "ello");
    EXPECT_STREQ(s.mid(1, 99).c_str(), "ello");
    EXPECT_STREQ(s.mid(5, 1).c_str(), "");
    EXPECT_STREQ(s.mid(-1, 2).c_str(), "");
    EXPECT_STREQ(s.mid(2, 0).c_str(), "");
    EXPECT_STREQ(s.left(2).c_str(), "he");
    EXPECT_STREQ(s.right(2).c_str(), "lo");
    EXPECT_STREQ(s.right(9).c_str(), "hello");
    // Searches from the given index onward. lastIndexOf searches back from its index, and that
    // index itself counts: searching from 2 finds the 'l' at 2.
    EXPECT_EQ(s.indexOf('l'), 2);
    EXPECT_EQ(s.indexOf('l', 4), -1);
    EXPECT_EQ(s.indexOf('h', 6), -1);
    EXPECT_EQ(s.lastIndexOf('l'), 3);
    EXPECT_EQ(s.lastIndexOf('l', 2), 2);

    rString self("abc");
    // Appending the string to itself, and assigning a pointer into its own buffer, both give the
    // right text.
    self.append(self);
    EXPECT_STREQ(self.c_str(), "abcabc");
    self = self.c_str() + 3;  // assigning a part of itself
    EXPECT_STREQ(self.c_str(), "abc");

    rString copy(rPath("/x"));
    // Copying keeps the Unix-style flag.
    EXPECT_TRUE(copy.isUnixStyle());
}

TEST(String, FormatGrowsToAnyLength)
{
    rString s;
    ASSERT_TRUE(s.format("%s|%05d", std::string(5000, 'q').c_str(), 42));
    // 5000 q's plus '|' plus five digits makes 5006 characters. From index 4998 the text is
    // "qq|00042".
    EXPECT_EQ(s.length(), 5006u);
    EXPECT_EQ(std::string(s.c_str()).substr(4998), "qq|00042");
}

TEST(String, TokensSkippingOrKeepingEmptyOnes)
{
    rString list("a;;b");
    rString token;
    // With true, the empty token between ";;" is skipped. With false it is returned as "".
    EXPECT_TRUE(list.nextToken(token, ";", true));
    EXPECT_STREQ(token.c_str(), "a");
    EXPECT_TRUE(list.nextToken(token, ";", true));
    EXPECT_STREQ(token.c_str(), "b");
    EXPECT_FALSE(list.nextToken(token, ";", true));

    rString again("a;;b");
    std::vector<std::string> seen;
    while (again.nextToken(token, ";", false))
        seen.push_back(token.c_str());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "", "b"}));

    rString resumed("x,y");
    // The cursor is the position the next token starts from. 2 resumes at "y", and 10, past the
    // end, gives false.
    resumed.setCursor(2);
    EXPECT_TRUE(resumed.nextToken(token, ",", true));
    EXPECT_STREQ(token.c_str(), "y");
    resumed.setCursor(10);
    EXPECT_FALSE(resumed.nextToken(token, ",", false));
}

TEST(String, OemToAnsiConvertsRussianLetters)
{
    // "Привет, мир" in code page 866.
    rString dos("\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0 \xF0\xF1");
    // Converts the string in place. The comma and the spaces pass through unchanged.
    dos.oemToAnsi();
    EXPECT_EQ(std::string(dos.c_str()), win("Привет, мир Ёё"));
}

// The foundation holds no texts: it reads whichever table was installed.
TEST(String, LoadsFromTheInstalledTable)
{
    rString s;
    // With no table installed, loadString fails. The lambda table answers only id 7, and the
    // loaded text must equal win of the same literal, with the trailing newline and space kept.
    rInstallStringTable(nullptr);
    EXPECT_FALSE(s.loadString(7));
    rInstallStringTable([](uint32_t id) -> const char* { return id == 7 ? "Ёлка\n " : nullptr; });
    ASSERT_TRUE(s.loadString(7));
    EXPECT_EQ(std::string(s.c_str()), win("Ёлка\n "));
    EXPECT_FALSE(s.loadString(12345));
    // A failed load leaves the string empty.
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(std::string(rString::fromResource(7).c_str()), win("Ёлка\n "));
    // Removes the table again so that other tests start without one.
    rInstallStringTable(nullptr);
}

}  // namespace

// The program's string table, read through rString::loadString once it is
// installed, and directly.
#include "rcodepage.h"
#include "rstring.h"
#include "stringtable.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Converts a UTF-8 literal into the game's one-byte code page, so expected texts compare byte for
// byte with the table's. A failed conversion fails the test and names the source text.
std::string win(const char* utf8)
{
    std::string out;
    EXPECT_TRUE(utf8ToCp1251(utf8, out)) << utf8;
    return out;
}

TEST(String, LoadsTheStringTable)
{
    installStringTable();
    rString s;
    ASSERT_TRUE(s.loadString(10120));
    EXPECT_EQ(std::string(s.c_str()), win("Сохранение не загружено."));
    EXPECT_FALSE(s.loadString(12345));
    // A failed lookup leaves the string empty rather than keeping the text loaded before.
    EXPECT_TRUE(s.isEmpty());
    const rString saveFailed = rString::fromResource(61205);
    EXPECT_EQ(saveFailed.c_str()[saveFailed.length() - 1], ' ');
}

TEST(StringTable, GivesTextsInTheGamesCodePage)
{
    EXPECT_EQ(std::string(tableString(61206).c_str()), win("Переменная с таким именем уже существует."));
    EXPECT_TRUE(tableString(12345).isEmpty());
    EXPECT_EQ(stringTableText(12345), nullptr);
}

}  // namespace

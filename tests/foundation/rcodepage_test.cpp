/*
 * Tests the code page conversions: every Windows-1251 byte from 1 to 255 must survive a trip
 * through UTF-8 and back, and some known Cyrillic letters must map to fixed bytes. UTF-8 that
 * Windows-1251 cannot hold must be refused with the output string untouched, and DOS code page 866
 * letters must map onto Windows-1251 letters.
 */
#include "rcodepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryWindowsByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    std::string back;
    ASSERT_TRUE(utf8ToCp1251(cp1251ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(CodePage, KnownLetters)
{
    EXPECT_EQ(cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9"), "АяЁё№");
    std::string out;
    ASSERT_TRUE(utf8ToCp1251("Тяжёлое оружие", out));
    EXPECT_EQ(out, "\xD2\xFF\xE6\xB8\xEB\xEE\xE5 \xEE\xF0\xF3\xE6\xE8\xE5");
}

TEST(CodePage, RefusesWhatItCannotHold)
{
    std::string out = "kept";
    char32_t bad = 0;
    // On refusal, out keeps its earlier value and bad receives the first character that cannot be
    // converted.
    EXPECT_FALSE(utf8ToCp1251("abc 日本", out, &bad));
    EXPECT_EQ(bad, U'日');
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(utf8ToCp1251("\xC3", out));          // cut sequence
    EXPECT_FALSE(utf8ToCp1251("\xC0\xAF", out));      // overlong form
    EXPECT_FALSE(utf8ToCp1251("\xED\xA0\x80", out));  // surrogate
}

TEST(CodePage, DosLettersBecomeWindowsLetters)
{
    EXPECT_EQ(cp866ToCp1251(0x80), 0xC0);  // А
    EXPECT_EQ(cp866ToCp1251(0xAF), 0xEF);  // п
    EXPECT_EQ(cp866ToCp1251(0xE0), 0xF0);  // р
    EXPECT_EQ(cp866ToCp1251(0xEF), 0xFF);  // я
    EXPECT_EQ(cp866ToCp1251(0xF0), 0xA8);  // Ё
    // Bytes below 0x80 pass through unchanged.
    EXPECT_EQ(cp866ToCp1251('A'), 'A');
}

}  // namespace

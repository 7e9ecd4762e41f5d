/*
 * Tests the stream filters. rSearchPattern finds the first match in a buffer. rFindStream offers
 * each match of a pattern to its match method and stops at the first one accepted, also across the
 * read windows of a large file. rPipeStream takes over its inner stream's error and closes it.
 * rCodePageStream passes bytes through unchanged while judging whether Russian text is in the DOS
 * code page. CountingFind records where each hit was offered, which lets the tests check every
 * position and accept a chosen hit.
 */
#include "rcdstrm.h"
#include "codepagetext.h"
#include "rcodepage.h"
#include "rdosstrm.h"
#include "rfndstrm.h"
#include "rmemstrm.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A find stream whose match rejects hits until it has seen `accept` of them.
class CountingFind : public rFindStream {
public:
    CountingFind(rStream* inner, int acceptAt) : rFindStream(inner), acceptAt_(acceptAt) {}
    // Returning 0 accepts the hit and ends the search, while 1 rejects it and lets the search go
    // on. tell() at that moment is the hit's offset, and the test records it before deciding.
    int match(const uint8_t* hit, const rSearchPattern& pattern) override
    {
        hits.push_back(tell());
        EXPECT_EQ(std::memcmp(hit, pattern.bytes(), pattern.length()), 0);
        return int(hits.size()) == acceptAt_ ? 0 : 1;
    }
    std::vector<int32_t> hits;

private:
    int acceptAt_;
};

// Every byte is between 'a' and 't', so uppercase patterns appear only where a test puts them.
std::string filler(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char('a' + (i * 13) % 20);  // never the pattern bytes used below
    return s;
}

TEST(SearchPattern, FindsTheFirstOccurrenceOnly)
{
    const rSearchPattern p("abcab", 5);
    const std::string text = "xxabcabcabyy";
    EXPECT_EQ(p.search(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())), 2);
    // With 6 bytes, the hit at offset 2 would need bytes 2 through 6, so it is cut off and -1
    // comes back.
    EXPECT_EQ(p.search(reinterpret_cast<const uint8_t*>(text.data()), 6), -1);  // cut inside the hit
    const rSearchPattern one("y", 1);
    EXPECT_EQ(one.search(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())), 10);
}

TEST(FindStream, RejectedHitsAreSkipped)
{
    rMemoryStream data(0, 1024);
    const std::string text = filler(50) + "XYZ" + filler(30) + "XYZ" + filler(5);
    data.write(text.data(), uint32_t(text.size()));
    data.seek(0, 0);
    CountingFind find(&data, 2);
    EXPECT_TRUE(find.find(rSearchPattern("XYZ", 3)));
    // The first hit is at 50, and the second at 50 + 3 + 30 = 83. It is the second one accepted,
    // and both streams stop at it.
    EXPECT_EQ(find.hits, (std::vector<int32_t>{50, 83}));
    EXPECT_EQ(find.tell(), 83);
    EXPECT_EQ(data.tell(), 83);
}

TEST(FindStream, HitAcrossTheWindowBoundaryWithARejectionBefore)
{
    ScratchDir dir;
    const std::string path = dir.file("map.bin");
    // The first hit sits in the first window and is rejected; the second
    // starts 2 bytes before the 65,536-byte window ends.
    std::string text = filler(200000);
    text.replace(1000, 4, "QRST");
    text.replace(65536 - 2, 4, "QRST");
    text.replace(150000, 4, "QRST");
    writeBytes(path, text);

    rDosStream file;
    ASSERT_TRUE(file.open(path.c_str(), omReadOnly));
    CountingFind find(&file, 2);
    EXPECT_TRUE(find.find(rSearchPattern("QRST", 4)));
    // Only two hits are offered because the second is accepted. Its 4 bytes span 65534 through
    // 65537, across the window end.
    EXPECT_EQ(find.hits, (std::vector<int32_t>{1000, 65534}));
    EXPECT_EQ(file.tell(), 65534);

    // Searching on from after the hit finds the third one.
    file.seek(65534 + 4, 0);
    CountingFind rest(&file, 1);
    EXPECT_TRUE(rest.find(rSearchPattern("QRST", 4)));
    EXPECT_EQ(rest.hits, (std::vector<int32_t>{150000}));
}

TEST(FindStream, EveryHitIsOfferedOnceAcrossManyWindows)
{
    std::string text = filler(300000);
    std::vector<int32_t> expected;
    // The chosen offsets straddle the first window end (65534, 65540), come just before and
    // exactly at the second window end (131060, 131072), and fill the last 4 bytes of the data
    // (299996).
    for (int32_t at : {10, 65534, 65540, 131060, 131072, 299996}) {
        text.replace(size_t(at), 4, "QRST");
        expected.push_back(at);
    }
    rMemoryStream data(0, 65536);
    data.write(text.data(), uint32_t(text.size()));
    data.seek(0, 0);
    // Acceptance at the 100th hit never comes, so the search fails, but only after every hit has
    // been offered once, in order.
    CountingFind find(&data, 100);
    EXPECT_FALSE(find.find(rSearchPattern("QRST", 4)));
    EXPECT_EQ(find.hits, expected);
}

TEST(FindStream, DataShorterThanThePattern)
{
    rMemoryStream data(0, 64);
    data.write("ab", 2);
    data.seek(0, 0);
    rFindStream find(&data);
    EXPECT_FALSE(find.find(rSearchPattern("abc", 3)));
}

TEST(PipeStream, TakesOverTheInnerErrorAndClosesIt)
{
    ScratchDir dir;
    writeBytes(dir.file("a"), "abc");
    rDosStream file;
    ASSERT_TRUE(file.open(dir.file("a").c_str(), omReadOnly));
    {
        rPipeStream pipe(&file, 0);
        char buf[8];
        // Reading 8 bytes from a 3-byte file fails. The end of file then shows on the pipe and the
        // file carries no error.
        EXPECT_FALSE(pipe.read(buf, 8));
        EXPECT_TRUE(pipe.isEof());
        EXPECT_FALSE(file.hasError());  // moved outward
        EXPECT_TRUE(pipe.close());
    }
    // Closing the pipe closed the file it wraps.
    EXPECT_FALSE(file.isOpen());
}

// Letters of ordinary Russian prose; the detector needs well over 100.
const char* kRussianText =
    "Город просыпался медленно. Над рекой ещё стоял туман, и старые баржи у причала казались "
    "серыми тенями. Торговцы открывали лавки, носильщики тащили мешки с зерном, а мальчишки "
    "бегали между прилавками, выпрашивая яблоки. На площади у собора собирались люди: кто-то "
    "читал объявления городского совета, кто-то спорил о ценах на уголь и железо. Вдалеке гудел "
    "завод, и его трубы выпускали в небо густой чёрный дым. Стражники лениво прохаживались вдоль "
    "стены, поглядывая на дорогу, по которой с утра тянулись телеги крестьян из соседних деревень. "
    "Никто не ждал беды, но в воздухе чувствовалось напряжение: слухи о войне на севере "
    "становились всё громче, и даже самые беспечные жители начинали запасать хлеб и соль. "
    "Вечером в трактире говорили только об этом, и хозяин, пожилой человек с седой бородой, "
    "качал головой и повторял, что в молодости видел такое уже не раз.";

// Reads all the bytes through the detector, checks that they come out unchanged, and returns its
// verdict.
bool detectDos(const std::string& bytes)
{
    rMemoryStream data(0, 4096);
    data.write(bytes.data(), uint32_t(bytes.size()));
    data.seek(0, 0);
    rCodePageStream detector(&data);
    std::string sink(bytes.size(), '\0');
    EXPECT_TRUE(detector.read(sink.data(), uint32_t(sink.size())));
    EXPECT_EQ(sink, bytes);  // bytes pass unchanged
    return detector.isDos();
}

TEST(CodePageDetector, TellsRussianProseInBothCodePages)
{
    std::string windows;
    ASSERT_TRUE(utf8ToCp1251(kRussianText, windows));
    EXPECT_FALSE(detectDos(windows));
    // The same prose moved into code page 866 by the helper must be judged DOS.
    EXPECT_TRUE(detectDos(toDos(windows)));
}

TEST(CodePageDetector, ShortTextsDecideByTheLargerCount)
{
    // "р".."я" are letters in both code pages; "А".."Я" in 1251 are not DOS letters.
    EXPECT_FALSE(detectDos(std::string(50, '\xC0')));  // 50 Windows letters, no DOS letters
    EXPECT_TRUE(detectDos(std::string(50, '\x80')));   // DOS letters only
}

}  // namespace

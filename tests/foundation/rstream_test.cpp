/*
 * Tests the stream classes. rMemoryStream covers the shared rStream behaviour: reads, seeks,
 * length-prefixed strings, lines, copying and the error codes these record. rDosStream covers
 * files in a ScratchDir: buffering across 64 KiB, seeking inside and outside the buffer,
 * overwriting in place, exclusive and private creation, permissions, moving and the mapping of
 * open modes to platform flags. readBytes and writeBytes read and set the file contents
 * independently of the stream being tested.
 */
#include "rdosstrm.h"
#include "rmemstrm.h"
#include "rplatform.h"
#include "scratchdir.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

// Byte i is (i*7 + i/251) mod 256. The i/251 term shifts the run every 251 bytes so the data does
// not simply repeat every 256, and a block placed at the wrong offset shows up. For example, i =
// 251 gives 1758 mod 256 = 222.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 7 + i / 251) & 0xFF);
    return s;
}

// Builds the string from contentSize bytes, so embedded NULs are kept.
std::string memoryContent(const rMemoryStream& m)
{
    return std::string(reinterpret_cast<const char*>(m.data()), m.contentSize());
}

TEST(MemoryStream, ReadsWritesAndSeeksWithinItsContent)
{
    // Judging by the cases in the next test, the first argument is the starting capacity and the
    // second the step it grows by, 0 meaning no growth.
    rMemoryStream m(16, 1024);
    ASSERT_TRUE(m.write("0123456789", 10));
    EXPECT_EQ(m.seek(0, 0), 0);
    char buf[11] = {};
    EXPECT_TRUE(m.read(buf, 10));
    EXPECT_STREQ(buf, "0123456789");

    char one = 'x';
    // A read past the content fails, leaves zeros in the buffer and records end of data.
    EXPECT_FALSE(m.read(&one, 1));
    EXPECT_EQ(one, 0);  // a failed read leaves zeros
    EXPECT_TRUE(m.isEof());

    // Whence 0, 1 and 2 count from the start, the current position and the end: on 10 bytes
    // seek(-3, 2) gives 7, then seek(1, 1) gives 8.
    EXPECT_EQ(m.seek(10, 0), 10);  // to the very end: allowed, clears end of data
    EXPECT_FALSE(m.hasError());
    // Seeking beyond the content fails with -1 and records erStreamSeek with the requested offset
    // as the parameter. That pending error then blocks even a valid seek until clearError.
    EXPECT_EQ(m.seek(11, 0), -1);
    EXPECT_EQ(m.errorCode(), erStreamSeek);
    EXPECT_EQ(m.errorParameter(), 11u);
    EXPECT_EQ(m.seek(0, 0), -1);  // blocked by the pending seek error
    m.clearError();
    EXPECT_EQ(m.seek(-3, 2), 7);
    EXPECT_EQ(m.seek(1, 1), 8);
}

TEST(MemoryStream, GrowsLinearlyOrRefusesWhenFixed)
{
    rMemoryStream growing(16, 1024);
    const std::string data = pattern(5000);
    ASSERT_TRUE(growing.write(data.data(), uint32_t(data.size())));
    EXPECT_EQ(memoryContent(growing), data);

    rMemoryStream fixed(8, 0);
    // With capacity 8 and no growth step, a 9-byte write fails and records erInsufMemory.
    EXPECT_FALSE(fixed.write("123456789", 9));
    EXPECT_EQ(fixed.errorCode(), erInsufMemory);

    // A stream with zero starting capacity still grows on its first write.
    rMemoryStream empty(0, 1024);
    ASSERT_TRUE(empty.write("abc", 3));
    EXPECT_EQ(memoryContent(empty), "abc");
}

TEST(MemoryStream, WritingInTheMiddleCutsTheRest)
{
    rMemoryStream m(0, 64);
    m.write("abcdef", 6);
    m.seek(2, 0);
    // A write ends the content where the write ends: the result is "abX", not "abXdef".
    m.write("X", 1);
    EXPECT_EQ(memoryContent(m), "abX");
}

TEST(Stream, PartialReadsAndZeroSizedReads)
{
    rMemoryStream m(0, 64);
    m.write("ab", 2);
    m.seek(0, 0);
    uint8_t buf[4] = {9, 9, 9, 9};
    // A zero-sized readSome returns 0 and leaves the buffer untouched.
    EXPECT_EQ(m.readSome(buf, 0), 0u);
    EXPECT_EQ(buf[0], 9);
    // The short read copies the two bytes there are, zeros the rest and records erStreamEof.
    EXPECT_FALSE(m.read(buf, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), std::string("ab\0\0", 4));
    EXPECT_EQ(m.errorCode(), erStreamEof);
}

TEST(Stream, StringsHaveAnExclusiveLimit)
{
    // The limit is exclusive: length 63 reads, 64 fails with erStreamRead, and the position stays
    // just past the 4-byte length prefix.
    for (uint32_t length : {63u, 64u}) {
        rMemoryStream m(0, 256);
        m.writeString(std::string(length, 'n').c_str());
        m.seek(0, 0);
        rString text;
        const bool ok = m.readString(text, 64);
        EXPECT_EQ(ok, length < 64) << length;
        if (ok) {
            EXPECT_EQ(text.length(), 63u);
        } else {
            EXPECT_EQ(m.errorCode(), erStreamRead);
            EXPECT_EQ(m.errorParameter(), 64u);
            EXPECT_EQ(m.tell(), 4);  // just after the length
        }
    }
}

TEST(Stream, HugeStringLengthCostsOnlyTheData)
{
    rMemoryStream m(0, 64);
    m.writeU32(0xFFFFFFF0u);
    m.write("short", 5);
    m.seek(0, 0);
    rString text;
    // With limit 0 the declared length is not refused as too long. The read runs out at end of
    // data instead, and the capacity stays under 1 MiB, so memory follows the bytes actually
    // present, not the declared length.
    EXPECT_FALSE(m.readString(text, 0));
    EXPECT_TRUE(m.isEof());
    EXPECT_LT(text.limit(), 1u << 20);
}

TEST(Stream, IntegersAndEmptyStringsLayout)
{
    rMemoryStream m(0, 64);
    // Integers are written little-endian. An empty string is just its 4-byte zero length, and -2
    // is written as FE FF FF FF.
    m.writeU32(0x04030201);
    m.writeString("");
    m.writeI32(-2);
    EXPECT_EQ(memoryContent(m), std::string("\x01\x02\x03\x04\0\0\0\0\xFE\xFF\xFF\xFF", 12));
}

// lastResult is what readLine returns for the last expected line.
struct LineCase {
    const char* data;
    bool lfOnly;
    std::vector<std::string> lines;
    bool lastResult;
};

TEST(Stream, ReadLineWithAndWithoutCarriageReturns)
{
    // By default every CR before the LF is dropped, while lfOnly keeps them. A last line without a
    // line feed is still delivered, but readLine then returns false: "one\ntwo" gives "one" with
    // true, then "two" with false.
    const LineCase cases[] = {
        {"ab\r\r\n", false, {"ab"}, true},
        {"ab\r\r\n", true, {"ab\r\r"}, true},
        {"one\ntwo", false, {"one", "two"}, false},
        {"x", false, {"x"}, false},
    };
    for (const LineCase& c : cases) {
        rMemoryStream m(0, 64);
        m.write(c.data, uint32_t(strlen(c.data)));
        m.seek(0, 0);
        m.setLfOnly(c.lfOnly);
        rString line;
        bool result = true;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // A limit of 0 reads these lines whole, while a limit of 3 below refuses "abcdef" with
            // erStreamRead.
            result = m.readLine(line, 0);
            EXPECT_EQ(std::string(line.c_str()), c.lines[i]) << c.data;
        }
        EXPECT_EQ(result, c.lastResult) << c.data;
    }
}

TEST(Stream, ReadLineRefusesOverlongLines)
{
    rMemoryStream m(0, 64);
    m.write("abcdef\n", 7);
    m.seek(0, 0);
    rString line;
    EXPECT_FALSE(m.readLine(line, 3));
    EXPECT_EQ(m.errorCode(), erStreamRead);
}

TEST(Stream, WriteLineEndsWithCrLfOrLf)
{
    rMemoryStream crlf(0, 64);
    // writeLine ends with CRLF by default and with LF in lfOnly mode. A null text writes only the
    // line ending.
    crlf.writeLine("ab");
    EXPECT_EQ(memoryContent(crlf), "ab\r\n");
    rMemoryStream lf(0, 64);
    lf.setLfOnly(true);
    lf.writeLine("ab");
    lf.writeLine(nullptr);
    EXPECT_EQ(memoryContent(lf), "ab\n\n");
}

TEST(Stream, CopyToTheEndEndsWithoutError)
{
    rMemoryStream source(0, 1024), target(0, 1024);
    const std::string data = pattern(10000);
    source.write(data.data(), uint32_t(data.size()));
    source.seek(0, 0);
    // -1 copies up to the end of the source, and reaching that end records no error. A count
    // copies exactly that many bytes from the current position, here 100.
    EXPECT_TRUE(target.copyFrom(source, -1));
    EXPECT_FALSE(target.hasError());
    EXPECT_EQ(memoryContent(target), data);

    rMemoryStream part(0, 1024);
    source.seek(100, 0);
    EXPECT_TRUE(part.copyFrom(source, 5000));
    EXPECT_EQ(memoryContent(part), data.substr(100, 5000));
}

class FileStream : public ::testing::Test {
protected:
    // dir is declared before path, so it is built first and path's initialiser can use it.
    ScratchDir dir;
    std::string path = dir.file("data.bin");
};

TEST_F(FileStream, CloseOfANeverOpenedStream)
{
    rDosStream s;
    // Closing a stream that was never opened succeeds.
    EXPECT_TRUE(s.close());
}

TEST_F(FileStream, OpenFailureNamesTheFile)
{
    rDosStream s;
    // The folder "missing" does not exist, so open fails. The error detail must contain the file
    // name.
    EXPECT_FALSE(s.open(dir.file("missing/none.sav").c_str(), omReadOnly));
    EXPECT_EQ(s.errorCode(), erStreamOpen);
    EXPECT_NE(std::string(s.errorDetail()).find("none.sav"), std::string::npos);
}

TEST_F(FileStream, WritesAcrossTheBufferAndReadsBack)
{
    // 3*65536 + 123 bytes written in steps of 10007: the seventh write covers bytes 60042 to 70049
    // and so crosses offset 65536.
    const std::string data = pattern(3 * 65536 + 123);
    {
        rDosStream out;
        ASSERT_TRUE(out.open(path.c_str(), omCreateNew));
        // Odd-sized writes straddle the 64 KiB buffer boundary.
        for (size_t done = 0; done < data.size();) {
            const size_t n = std::min<size_t>(10007, data.size() - done);
            ASSERT_TRUE(out.write(data.data() + done, uint32_t(n)));
            done += n;
        }
        // After flush the whole data is on disk, even though the stream is still open.
        ASSERT_TRUE(out.flush(-1));
        EXPECT_EQ(readBytes(path), data);  // on disk after the flush
        EXPECT_TRUE(out.close());
    }
    rDosStream in;
    ASSERT_TRUE(in.open(path.c_str(), omReadOnly));
    EXPECT_EQ(in.size(), int32_t(data.size()));
    std::string back(data.size(), '\0');
    ASSERT_TRUE(in.read(back.data(), uint32_t(back.size())));
    EXPECT_EQ(back, data);
}

TEST_F(FileStream, SeeksInsideTheBufferWithoutTheDevice)
{
    const std::string data = pattern(200000);
    writeBytes(path, data);
    rDosStream in;
    ASSERT_TRUE(in.open(path.c_str(), omReadOnly));
    char buf[16];
    ASSERT_TRUE(in.read(buf, 16));
    ASSERT_TRUE(in.read(buf, 16));
    // Two 16-byte reads put the position at 32, and -20 from the current position gives 12, which
    // still lies in the buffer.
    EXPECT_EQ(in.seek(-20, 1), 12);  // back inside what was read
    EXPECT_TRUE(in.hasBufferedData());
    ASSERT_TRUE(in.read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), data.substr(12, 4));

    // 65530 + 12 = 65542, so this read finishes past 65536, in the next buffer's range.
    EXPECT_EQ(in.seek(65530, 0), 65530);  // last bytes of the first buffer
    ASSERT_TRUE(in.read(buf, 12));        // and on into the second
    EXPECT_EQ(std::string(buf, 12), data.substr(65530, 12));
    EXPECT_EQ(in.tell(), 65542);
    EXPECT_EQ(in.seek(100, 0), 100);  // back into an earlier buffer: the device moves
    ASSERT_TRUE(in.read(buf, 8));
    EXPECT_EQ(std::string(buf, 8), data.substr(100, 8));

    // -10 from the end of 200000 bytes is 199990, and unget steps the position back to 199989.
    EXPECT_EQ(in.seek(-10, 2), 199990);
    in.unget('Z');
    EXPECT_EQ(in.tell(), 199989);
}

TEST_F(FileStream, ReadPastTheEndRecordsEndOfDataAndASeekClearsIt)
{
    writeBytes(path, "abc");
    rDosStream in;
    ASSERT_TRUE(in.open(path.c_str(), omReadOnly));
    char buf[8];
    // Only 3 bytes exist, so reading 8 records end of data. A successful seek then clears it and
    // reading resumes at offset 1.
    EXPECT_FALSE(in.read(buf, 8));
    EXPECT_TRUE(in.isEof());
    EXPECT_EQ(in.seek(1, 0), 1);
    EXPECT_FALSE(in.hasError());
    ASSERT_TRUE(in.read(buf, 2));
    EXPECT_EQ(std::string(buf, 2), "bc");
}

TEST_F(FileStream, OverwritesInPlaceWithoutTruncating)
{
    writeBytes(path, "0123456789");
    rDosStream s;
    // omOpenExisting keeps the contents. The first write lands at offset 3, after the 3 bytes
    // read, the seek puts Z at 7, and "89" stays, so the length does not change.
    ASSERT_TRUE(s.open(path.c_str(), omOpenExisting));
    char buf[3];
    ASSERT_TRUE(s.read(buf, 3));
    ASSERT_TRUE(s.write("AB", 2));  // a write after reads lands where the reader stands
    ASSERT_EQ(s.seek(7, 0), 7);
    ASSERT_TRUE(s.write("Z", 1));
    EXPECT_TRUE(s.close());
    EXPECT_EQ(readBytes(path), "012AB56Z89");
}

TEST_F(FileStream, ExclusiveCreationRefusesAnExistingFile)
{
    writeBytes(path, "x");
    rDosStream s;
    // omCreateTemp fails on an existing file and leaves its contents alone.
    EXPECT_FALSE(s.open(path.c_str(), omCreateTemp));
    EXPECT_EQ(readBytes(path), "x");
    ASSERT_TRUE(s.open(dir.file("fresh.tmp").c_str(), omCreateTemp));
#ifndef _WIN32
    // Private to the user: a save's temporary copy is not for other users.
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("fresh.tmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
}

TEST_F(FileStream, WritingAReadOnlyFileAddsOnlyTheOwnersPermission)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits; Windows refuses a file with the read-only attribute instead "
                    "(WindowsSave.AReadOnlySaveIsRefusedWithItsReasonAndNothingChanges)";
#endif
    writeBytes(path, "x");
    // After chmod 0444, opening the file for writing must add only the owner's write bit, giving
    // 0644. Group and others stay read-only.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    rDosStream s;
    ASSERT_TRUE(s.open(path.c_str(), omOpenExisting));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(FileStream, MoveToReplacesTheTargetAndReopens)
{
    const std::string target = dir.file("target.sav");
    writeBytes(target, "old");
    rDosStream s;
    ASSERT_TRUE(s.open(path.c_str(), omCreateTemp));
    s.write("new", 3);
    ASSERT_TRUE(s.sync());
    // After moveTo the source path is gone, and the stream stays open under the target's name. The
    // read that follows gets the data from its first byte.
    ASSERT_TRUE(s.moveTo(target.c_str()));
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_TRUE(s.isOpen());
    EXPECT_STREQ(s.fileName().c_str(), target.c_str());
    char buf[3];
    ASSERT_TRUE(s.read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "new");
    EXPECT_TRUE(s.remove());
    EXPECT_FALSE(fileExists(target));
}

TEST(OpenModes, TranslateToPlatformFlags)
{
    using namespace platform;
    // omOpenExisting adds openCreate without openTruncate. omScratch further adds openCreateNew
    // and openPrivate.
    EXPECT_EQ(rDosStream::platformFlags(omReadOnly), unsigned(openRead));
    EXPECT_EQ(rDosStream::platformFlags(omOpenExisting), unsigned(openReadWrite | openCreate));
    EXPECT_EQ(rDosStream::platformFlags(omCreateNew), unsigned(openReadWrite | openCreate | openTruncate));
    EXPECT_EQ(rDosStream::platformFlags(omScratch),
              unsigned(openReadWrite | openCreate | openTruncate | openCreateNew | openPrivate));
}

}  // namespace

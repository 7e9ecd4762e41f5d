/*
 * Tests the deflate and inflate streams over memory streams, checking them against zlib itself:
 * deflate output must unpack with zlib's uncompress, and inflate is fed zlib's compress2 output,
 * sometimes followed by extra bytes, damaged or cut short. Besides the decoded bytes, the tests
 * check where the inflater leaves its source once the zlib stream has ended, and always call
 * detach before reading that position. The second group runs each input through both inflaters,
 * chosen by the static zlib-only switch, and compares the whole outcome through the Outcome
 * struct.
 */
#include "rarcstrm.h"
#include "rmemstrm.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <zlib.h>

namespace {

// Repeatable text that compresses well: a linear congruential step seeded with 7 picks each word's
// number, about one word in seven ends a line, and the result is cut to exactly n bytes.
std::string sampleText(size_t n)
{
    std::string s;
    uint32_t x = 7;
    while (s.size() < n) {
        x = x * 1664525u + 1013904223u;
        s += "word" + std::to_string(x % 1000) + ((x >> 12) % 7 == 0 ? "\n" : " ");
    }
    s.resize(n);
    return s;
}

// compressBound gives room for the worst case, level 6 is used, and the string is shrunk to the
// size compress2 reports.
std::string zlibOf(const std::string& data)
{
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), 6);
    out.resize(size);
    return out;
}

std::string content(const rMemoryStream& m)
{
    return std::string(reinterpret_cast<const char*>(m.data()), m.contentSize());
}

// The caller owns the returned stream, and the tests hold it in a unique_ptr. It is rewound to 0
// so the inflater reads from the first byte written.
rMemoryStream* memoryWith(const std::string& bytes)
{
    auto* m = new rMemoryStream(0, 4096);
    m->write(bytes.data(), uint32_t(bytes.size()));
    m->seek(0, 0);
    return m;
}

// A deflater that never received a byte must not emit even a zlib header.
TEST(Deflate, NothingWrittenGivesNoBytes)
{
    rMemoryStream target(0, 1024);
    {
        rDeflateStream deflate(&target);
        deflate.detach();
    }
    EXPECT_EQ(target.contentSize(), 0u);
}

// 300000 bytes go in as 777-byte pieces, so write boundaries never line up with any power-of-two
// buffer. The packed result must be under half the input and unpack through zlib into exactly the
// input.
TEST(Deflate, RoundTripThroughInflate)
{
    const std::string data = sampleText(300000);
    rMemoryStream packed(0, 65536);
    {
        rDeflateStream deflate(&packed);
        for (size_t done = 0; done < data.size(); done += 777)
            ASSERT_TRUE(deflate.write(data.data() + done, uint32_t(std::min<size_t>(777, data.size() - done))));
        deflate.detach();
        EXPECT_FALSE(deflate.hasError());
    }
    EXPECT_LT(packed.contentSize(), data.size() / 2);

    std::string unpacked(data.size(), '\0');
    uLongf size = uLongf(unpacked.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size, packed.data(), packed.contentSize()), Z_OK);
    EXPECT_EQ(unpacked, data);
}

TEST(Deflate, TwoStreamsSeparatedByAFinish)
{
    rMemoryStream packed(0, 4096);
    rDeflateStream deflate(&packed);
    deflate.write("first", 5);
    // flush(-1) ends the first zlib stream, and firstEnd marks where the second stream starts in
    // the packed bytes.
    ASSERT_TRUE(deflate.flush(-1));
    const uint32_t firstEnd = packed.contentSize();
    deflate.write("second", 6);
    deflate.detach();

    const std::string all = content(packed);
    std::unique_ptr<rMemoryStream> source(memoryWith(all));
    rMemoryStream out(0, 64);
    {
        // The first inflater must stop at the end of the first stream, so the second inflater on
        // the same source starts at its header and reads "second".
        rInflateStream inflate(source.get());
        EXPECT_TRUE(out.copyFrom(inflate, -1));
        inflate.detach();
    }
    EXPECT_EQ(content(out), "first");
    EXPECT_EQ(source->tell(), int32_t(firstEnd));  // right after the first stream
    rMemoryStream second(0, 64);
    rInflateStream inflate(source.get());
    EXPECT_TRUE(second.copyFrom(inflate, -1));
    EXPECT_EQ(content(second), "second");
}

// After 5 bytes the stream is finished, the next readSome gives 0 and EOF, and the source stands
// just past the packed bytes, so "TRAILING-BYTES" is left for whoever reads next.
TEST(Inflate, SmallStreamEndsAndGivesBackWhatFollows)
{
    const std::string packed = zlibOf("hello");
    std::unique_ptr<rMemoryStream> source(memoryWith(packed + "TRAILING-BYTES"));
    rInflateStream inflate(source.get());
    char buf[64] = {};
    EXPECT_EQ(inflate.readSome(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
    EXPECT_TRUE(inflate.finished());
    EXPECT_EQ(inflate.readSome(buf, sizeof buf), 0u);
    EXPECT_TRUE(inflate.isEof());
    inflate.detach();
    EXPECT_EQ(source->tell(), int32_t(packed.size()));
}

// A read of exactly the decoded length must already see the stream's end, with no further read
// needed for finished() to be true.
TEST(Inflate, ExactReadSeesTheEndInTheSameRead)
{
    const std::string data = sampleText(10000);
    const std::string packed = zlibOf(data);
    std::unique_ptr<rMemoryStream> source(memoryWith(packed + std::string(100, 'x')));
    rInflateStream inflate(source.get());
    std::string out(data.size(), '\0');
    ASSERT_TRUE(inflate.read(out.data(), uint32_t(out.size())));
    EXPECT_EQ(out, data);
    EXPECT_TRUE(inflate.finished());
    inflate.detach();
    EXPECT_EQ(source->tell(), int32_t(packed.size()));
}

TEST(Inflate, DamagedAndCutStreams)
{
    const std::string packed = zlibOf(sampleText(50000));
    {
        std::string damaged = packed;
        // Two bytes in the middle are XORed. Only the outcome that the stream does not finish is
        // checked, not the copy's result.
        damaged[damaged.size() / 2] ^= 0x55;
        damaged[damaged.size() / 2 + 1] ^= 0x3C;
        std::unique_ptr<rMemoryStream> source(memoryWith(damaged));
        rInflateStream inflate(source.get());
        rMemoryStream out(0, 4096);
        out.copyFrom(inflate, -1);
        EXPECT_FALSE(inflate.finished());
    }
    {
        std::unique_ptr<rMemoryStream> source(memoryWith(packed.substr(0, packed.size() / 3)));
        rInflateStream inflate(source.get());
        rMemoryStream out(0, 4096);
        // A copy is taken to be a third of the stream. It succeeds and yields some bytes, but the
        // stream never reports finished.
        EXPECT_TRUE(out.copyFrom(inflate, -1));  // an unbounded copy ends at the end of data
        EXPECT_FALSE(inflate.finished());
        EXPECT_GT(out.contentSize(), 0u);
    }
    {
        std::unique_ptr<rMemoryStream> source(memoryWith("not a zlib stream at all"));
        rInflateStream inflate(source.get());
        char buf[16];
        EXPECT_EQ(inflate.readSome(buf, sizeof buf), 0u);
        // Bytes that are no zlib header give nothing and the erInflate error.
        EXPECT_EQ(inflate.errorCode(), erInflate);
    }
}

}  // namespace

namespace {

// What decoding a stream came to: enough to tell two inflaters apart.
struct Outcome {
    bool finished = false;
    // decode stores erStreamEof here as 0, so an inflater that ran out of input compares equal to
    // one with no error.
    uint32_t error = 0;
    uint32_t parameter = 0;
    std::string bytes;     // only when finished
    int32_t sourceAt = 0;  // where the source stands after the detach (only when finished:
                           // after damage the callers seek to the block's end)
    bool operator==(const Outcome&) const = default;
};

// Google Test calls this to show an Outcome when an EXPECT_EQ fails. The error is printed in hex.
void PrintTo(const Outcome& o, std::ostream* out)
{
    *out << "finished " << o.finished << ", error " << std::hex << o.error << std::dec << "/" << o.parameter << ", "
         << o.bytes.size() << " bytes, source at " << o.sourceAt;
}

// The zlib-only switch is static, so it is set before the inflater is made and reset to false
// before returning. Otherwise later tests would run with the zlib-only inflater. When fast is
// given, it receives which inflater decoded the stream.
Outcome decode(const std::string& packed, bool zlibOnly, bool* fast = nullptr)
{
    rInflateStream::setZlibOnly(zlibOnly);
    std::unique_ptr<rMemoryStream> source(memoryWith(packed));
    rInflateStream inflate(source.get());
    rMemoryStream out(0, 4096);
    out.copyFrom(inflate, -1);
    Outcome o;
    o.finished = inflate.finished();
    o.error = inflate.errorCode() == erStreamEof ? 0 : inflate.errorCode();
    o.parameter = o.error ? inflate.errorParameter() : 0;
    if (o.finished)
        o.bytes = content(out);
    if (fast)
        *fast = inflate.usesFastInflater();
    inflate.detach();
    // The source position is taken after the detach and only for finished streams, as the Outcome
    // comment explains.
    if (o.finished)
        o.sourceAt = source->tell();
    rInflateStream::setZlibOnly(false);
    return o;
}

// s is taken by value, so the caller's string stays as it was.
std::string withByte(std::string s, size_t at, uint8_t value)
{
    s[at] = char(value);
    return s;
}

// Damaged, cut and unusual streams end the same way with either inflater:
// same bytes and end when whole, same error otherwise.
TEST(Inflate, EitherInflaterEndsTheSameWay)
{
    const std::string data = sampleText(70000);
    const std::string packed = zlibOf(data);
    std::string stored;  // a stream of stored blocks (level 0)
    {
        uLongf size = compressBound(uLong(data.size()));
        stored.resize(size);
        compress2(reinterpret_cast<Bytef*>(stored.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), 0);
        stored.resize(size);
    }
    std::string badAdler = packed;
    // Flipping the low bit of the last byte damages the Adler-32 trailer while leaving the deflate
    // data intact.
    badAdler.back() ^= 1;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"whole", packed},
        {"whole, bytes after it", packed + "TRAILING"},
        {"stored blocks", stored},
        {"empty data", zlibOf("")},
        {"cut in the header", packed.substr(0, 1)},
        {"cut in the data", packed.substr(0, packed.size() / 2)},
        {"cut in the trailer", packed.substr(0, packed.size() - 2)},
        {"wrong Adler-32", badAdler},
        {"preset dictionary flag", withByte(withByte(packed, 0, 0x78), 1, 0xBB)},
        {"8 KiB window declared", withByte(withByte(packed, 0, 0x58), 1, 0x85)},
        {"header check wrong", withByte(packed, 1, uint8_t(packed[1] ^ 1))},
        {"not deflate", withByte(packed, 0, 0x79)},
        {"nothing", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(decode(bytes, false), decode(bytes, true));
    }
    // Every damaged byte of the body, a few at a time.
    for (size_t at = 2; at < packed.size(); at += 97) {
        SCOPED_TRACE(at);
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            const std::string damaged = withByte(packed, at, uint8_t(packed[at] ^ flip));
            EXPECT_EQ(decode(damaged, false), decode(damaged, true));
        }
    }
    // The whole stream must decode to the original, and the fast inflater is used exactly when it
    // is built in.
    bool fast = false;
    EXPECT_EQ(decode(packed, false, &fast).bytes, data);
    EXPECT_EQ(fast, rInflateStream::fastInflaterBuiltIn());
}

}  // namespace

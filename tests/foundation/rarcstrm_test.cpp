#include "rarcstrm.h"
#include "rmemstrm.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <zlib.h>

namespace {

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

rMemoryStream* memoryWith(const std::string& bytes)
{
    auto* m = new rMemoryStream(0, 4096);
    m->write(bytes.data(), uint32_t(bytes.size()));
    m->seek(0, 0);
    return m;
}

TEST(Deflate, NothingWrittenGivesNoBytes)
{
    rMemoryStream target(0, 1024);
    {
        rDeflateStream deflate(&target);
        deflate.detach();
    }
    EXPECT_EQ(target.contentSize(), 0u);
}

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
    ASSERT_TRUE(deflate.flush(-1));
    const uint32_t firstEnd = packed.contentSize();
    deflate.write("second", 6);
    deflate.detach();

    const std::string all = content(packed);
    std::unique_ptr<rMemoryStream> source(memoryWith(all));
    rMemoryStream out(0, 64);
    {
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
        EXPECT_TRUE(out.copyFrom(inflate, -1));  // an unbounded copy ends at the end of data
        EXPECT_FALSE(inflate.finished());
        EXPECT_GT(out.contentSize(), 0u);
    }
    {
        std::unique_ptr<rMemoryStream> source(memoryWith("not a zlib stream at all"));
        rInflateStream inflate(source.get());
        char buf[16];
        EXPECT_EQ(inflate.readSome(buf, sizeof buf), 0u);
        EXPECT_EQ(inflate.errorCode(), erInflate);
    }
}

}  // namespace

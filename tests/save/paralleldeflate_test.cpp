#include "paralleldeflate.h"

#include "rdosstrm.h"
#include "savecompare.h"
#include "savefile.h"
#include "savefixture.h"
#include "rerrors.h"
#include "rmemstrm.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kChunk = 128 * 1024;

// Data that compresses like a decoded map: words and numbers repeated with
// variation; or, for noise, bytes that do not compress at all.
Bytes sampleData(size_t size, bool noise, unsigned seed = 7)
{
    std::mt19937 random(seed);
    Bytes data;
    data.reserve(size);
    static const char* words[] = {"extmrob", "human", "lev_aryaneast", "money", "skill", "\x01\x00\x00\x00", "door"};
    while (data.size() < size) {
        if (noise) {
            data.push_back(uint8_t(random()));
        } else {
            const std::string word = words[random() % 7];
            data.insert(data.end(), word.begin(), word.end());
            const uint32_t n = random() % 1000;
            data.insert(data.end(), {uint8_t(n), uint8_t(n >> 8), 0, 0});
        }
    }
    data.resize(size);
    return data;
}

// Inflates with plain zlib; the stream must end exactly at the end of the bytes.
bool plainInflate(const Bytes& compressed, Bytes& out, std::string& why)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = uInt(compressed.size());
    out.clear();
    uint8_t buffer[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        result = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        if (result == Z_BUF_ERROR)
            break;
    }
    const bool whole = result == Z_STREAM_END && zs.avail_in == 0;
    if (!whole)
        why = "inflate ended with " + std::to_string(result) + ", " + std::to_string(zs.avail_in) + " bytes left";
    inflateEnd(&zs);
    return whole;
}

// Compresses data written in pieces of odd sizes (so that writes straddle
// chunk boundaries) and returns the output.
Bytes compress(const Bytes& data, const DeflateSettings& settings)
{
    Bytes out;
    ParallelDeflate deflate(
        [&](const uint8_t* p, size_t n) {
            out.insert(out.end(), p, p + n);
            return true;
        },
        settings);
    size_t at = 0;
    size_t piece = 1;
    while (at < data.size()) {
        const size_t n = std::min(piece, data.size() - at);
        EXPECT_TRUE(deflate.write(data.data() + at, n));
        at += n;
        piece = piece * 3 + 7777;
        if (piece > 600000)
            piece = 13;
    }
    EXPECT_TRUE(deflate.finish());
    EXPECT_EQ(deflate.failure(), ParallelDeflate::Failure::none);
    return out;
}

struct SizeCase {
    const char* name;
    size_t size;
    bool noise;
    size_t chunk;
};

class ParallelRoundTrip : public ::testing::TestWithParam<std::tuple<SizeCase, unsigned>> {};

TEST_P(ParallelRoundTrip, PlainZlibInflatesToTheSameBytes)
{
    const auto& [sizeCase, threads] = GetParam();
    const Bytes data = sampleData(sizeCase.size, sizeCase.noise);
    DeflateSettings settings;
    settings.threads = threads;
    settings.chunkSize = sizeCase.chunk;
    const Bytes compressed = compress(data, settings);
    ASSERT_GE(compressed.size(), 2u);
    // The header a single zlib stream of level 6 and a 32 KiB window has.
    EXPECT_EQ(compressed[0], 0x78);
    EXPECT_EQ(compressed[1], 0x9C);
    Bytes inflated;
    std::string why;
    ASSERT_TRUE(plainInflate(compressed, inflated, why)) << why;
    EXPECT_TRUE(inflated == data) << "inflated " << inflated.size() << " bytes of " << data.size();
}

const SizeCase kSizes[] = {
    {"empty", 0, false, kChunk},
    {"one_byte", 1, false, kChunk},
    {"chunk_less_one", kChunk - 1, false, kChunk},
    {"one_chunk", kChunk, false, kChunk},
    {"chunk_and_one", kChunk + 1, false, kChunk},
    {"many_chunks", 23 * kChunk + 12345, false, kChunk},
    {"noise", 5 * kChunk + 3, true, kChunk},
    // Chunks smaller than the window: a chunk's dictionary reaches back
    // over several chunks before it.
    {"small_chunks", 300000, false, 5000},
    {"small_noise_chunks", 100000, true, 1000},
};

INSTANTIATE_TEST_SUITE_P(Sizes, ParallelRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kSizes), ::testing::Values(1u, 2u, 5u)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                 + std::to_string(std::get<1>(info.param)) + "_threads";
                         });

TEST(ParallelDeflate, SizeStaysCloseToASingleStream)
{
    const Bytes data = sampleData(40 * kChunk, false);
    DeflateSettings parallel;
    DeflateSettings single;
    single.singleThreaded = true;
    const double ratio = double(compress(data, parallel).size()) / double(compress(data, single).size());
    EXPECT_LT(ratio, 1.01);
}

TEST(ParallelDeflate, SingleThreadedIsAPlainZlibStream)
{
    const Bytes data = sampleData(3 * kChunk + 5, false);
    DeflateSettings settings;
    settings.singleThreaded = true;
    const Bytes ours = compress(data, settings);

    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes plain(deflateBound(&zs, uLong(data.size())));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = plain.data();
    zs.avail_out = uInt(plain.size());
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    plain.resize(zs.total_out);
    deflateEnd(&zs);
    EXPECT_TRUE(ours == plain);
}

// An output that fails partway fails the whole stream, at once or at the
// latest when it is finished, and every worker is joined (the test ends).
TEST(ParallelDeflate, FailingOutputFailsTheWholeStream)
{
    for (size_t acceptBytes : {size_t(0), size_t(2), size_t(50000)}) {
        size_t taken = 0;
        ParallelDeflate deflate(
            [&](const uint8_t*, size_t n) {
                if (taken + n > acceptBytes)
                    return false;
                taken += n;
                return true;
            },
            DeflateSettings{6, 2, 4096, false});
        const Bytes data = sampleData(400000, true);
        bool ok = true;
        for (size_t at = 0; at < data.size() && ok; at += 10000)
            ok = deflate.write(data.data() + at, std::min<size_t>(10000, data.size() - at));
        ok = deflate.finish() && ok;
        EXPECT_FALSE(ok) << acceptBytes;
        EXPECT_EQ(deflate.failure(), ParallelDeflate::Failure::output);
        EXPECT_FALSE(deflate.write("x", 1));
    }
}

// Abandoned halfway (the caller gave up): the destructor stops and joins
// the workers with chunks still queued.
TEST(ParallelDeflate, AbandonedStreamJoinsItsWorkers)
{
    const Bytes data = sampleData(2000000, true);
    Bytes out;
    {
        ParallelDeflate deflate(
            [&](const uint8_t* p, size_t n) {
                out.insert(out.end(), p, p + n);
                return true;
            },
            DeflateSettings{6, 2, 4096, false});
        ASSERT_TRUE(deflate.write(data.data(), data.size()));
    }
    SUCCEED();
}

TEST(ParallelDeflateStream, WritesIntoAFileAndReadsBack)
{
    ScratchDir dir;
    const std::string source = dir.file("decoded"), target = dir.file("compressed");
    const Bytes data = sampleData(9 * kChunk + 99, false);
    {
        rDosStream file;
        ASSERT_TRUE(file.open(source.c_str(), omCreateNew));
        ASSERT_TRUE(file.write(data.data(), uint32_t(data.size())));
        ASSERT_TRUE(file.flush(-1));
    }
    rDosStream in, out;
    ASSERT_TRUE(in.open(source.c_str(), omReadOnly));
    ASSERT_TRUE(out.open(target.c_str(), omCreateNew));
    ASSERT_TRUE(deflateAll(in, out));
    out.close();
    const std::string bytes = readBytes(target);
    Bytes inflated;
    std::string why;
    ASSERT_TRUE(plainInflate(Bytes(bytes.begin(), bytes.end()), inflated, why)) << why;
    EXPECT_TRUE(inflated == data);
}

// A target that cannot take the bytes (a full disk) is a write error of
// the stream, never a success.
TEST(ParallelDeflateStream, FullDiskIsAWriteError)
{
    rDosStream full;
    if (!full.open("/dev/full", omWriteOnly))
        GTEST_SKIP() << "no /dev/full";
    const Bytes data = sampleData(3 * kChunk, true);
    rParallelDeflateStream deflate(full);
    const bool ok = deflate.write(data.data(), uint32_t(data.size())) && deflate.flush(-1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(deflate.errorCode(), erStreamWrite);
}

}  // namespace

// The save procedure compresses on all cores unless told not to; either way
// the file reads back to the same model and the same decoded blocks, and the
// switch really makes the other kind of stream.
TEST(ParallelDeflateSave, EitherCompressionReadsBackTheSame)
{
    ScratchDir dir;
    samplegen::DemoOptions options;
    options.mapBytes = 6 * kChunk + 1000;
    options.mapBlocks = 2;
    const std::string source = dir.file("source.sav");
    writeSave(source, samplegen::demoSave(31, options));
    std::unique_ptr<dSave> model = loadSave(source);
    ASSERT_TRUE(model);
    model->character(0)->money += 1;

    std::string files[2];
    for (bool single : {false, true}) {
        SaveOptions saveOptions;
        saveOptions.makeBackup = false;
        saveOptions.singleThreadedCompression = single;
        files[single] = dir.file(single ? "single.sav" : "parallel.sav");
        ASSERT_TRUE(saveToFile(*model, rPath(files[single].c_str()), saveOptions)) << model->errorCode();
    }
    auto contents = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(contents(files[0]), contents(files[1]));

    std::unique_ptr<dSave> parallel = loadSave(files[0]);
    std::unique_ptr<dSave> single = loadSave(files[1]);
    ASSERT_TRUE(parallel && single);
    std::vector<SaveDifference> differences;
    rObject why;
    ASSERT_TRUE(compareSaves(*parallel, *single, CompareOptions{}, differences, why));
    EXPECT_TRUE(differences.empty());
    EXPECT_EQ(parallel->character(0)->money, model->character(0)->money);
}

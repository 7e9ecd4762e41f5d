/*
 * Checks rMultiSearch against a brute-force scan. Random data is fed in pieces of random size, and
 * every (offset, pattern) hit reported through the feed callback is collected. After sorting, the
 * hits must equal the naive list exactly, with no missed or doubled hits, and bytesSeen must equal
 * the total length fed.
 */
#include "rmultisearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Hits = std::vector<std::pair<int64_t, uint32_t>>;

// Emits hits ordered by offset and then by pattern index, which is the same order std::sort gives
// the pairs. Empty patterns never match. Near the end compare only sees the remaining bytes, so a
// pattern that runs past the data is not a hit.
Hits naive(const std::string& data, const std::vector<std::string>& patterns)
{
    Hits hits;
    for (size_t at = 0; at < data.size(); ++at)
        for (uint32_t k = 0; k < patterns.size(); ++k)
            if (!patterns[k].empty() && data.compare(at, patterns[k].size(), patterns[k]) == 0)
                hits.emplace_back(int64_t(at), k);
    return hits;
}

// Random data of few distinct bytes is full of near misses, overlaps and
// hits across pieces; every occurrence must be reported exactly once.
TEST(MultiSearch, FindsWhatANaiveSearchFindsWhateverThePieces)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds use an alphabet holding NUL and \1, so the search must treat those as
        // ordinary bytes.
        const std::string alphabet = round % 2 ? std::string("\0\1a", 3) : std::string("ab");
        auto text = [&](size_t n) {
            std::string s;
            for (size_t i = 0; i < n; ++i)
                s += alphabet[random() % alphabet.size()];
            return s;
        };
        const std::string data = text(random() % 3000);
        std::vector<std::string> patterns;
        for (int k = 0, count = 1 + int(random() % 5); k < count; ++k)
            patterns.push_back(text(random() % 9));  // empty ones and repeats included
        // Every seventh round repeats the first pattern, and each occurrence must then be reported
        // under both indices.
        if (round % 7 == 0)
            patterns.push_back(patterns.front());

        rMultiSearch search(patterns);
        Hits hits;
        for (size_t at = 0; at < data.size();) {
            // Pieces are 1 to 40 bytes, cut short at the end of the data, so matches often
            // straddle two feeds.
            const size_t piece = std::min<size_t>(data.size() - at, 1 + random() % 40);
            search.feed(reinterpret_cast<const uint8_t*>(data.data() + at), piece,
                        [&](uint32_t k, int64_t offset) { hits.emplace_back(offset, k); });
            at += piece;
        }
        std::sort(hits.begin(), hits.end());
        EXPECT_EQ(hits, naive(data, patterns));
        EXPECT_EQ(search.bytesSeen(), int64_t(data.size()));
    }
}

}  // namespace

/*
 * Finds several byte patterns at once in data fed piece by piece, and reports each hit's pattern
 * index and absolute offset through a callback. The first feed with data picks one anchor byte per
 * pattern from that piece's byte counts. scan looks for each anchor byte with memchr and compares
 * the whole pattern around it. feed keeps the last longest-1 bytes, so hits that straddle two
 * pieces are found by scanning those bytes joined with the start of the next piece.
 */
#include "rmultisearch.h"

#include <algorithm>
#include <cstring>

rMultiSearch::rMultiSearch(std::vector<std::string> patterns) : patterns_(std::move(patterns))
{
    for (const std::string& p : patterns_)
        longest_ = std::max(longest_, p.size());
}

// The anchor of a pattern is its byte least frequent in the first piece
// (the first of equals); a byte the piece lacks is the best anchor there is.
void rMultiSearch::chooseAnchors(const uint8_t* data, size_t n)
{
    // How often each byte value occurs in this first piece.
    std::array<size_t, 256> count{};
    for (size_t i = 0; i < n; ++i)
        ++count[data[i]];
    for (uint32_t k = 0; k < patterns_.size(); ++k) {
        const std::string& p = patterns_[k];
        if (p.empty())
            continue;
        uint32_t best = 0;
        for (uint32_t i = 1; i < p.size(); ++i)
            if (count[uint8_t(p[i])] < count[uint8_t(p[best])])
                best = i;
        // Each pattern gets exactly one anchor, stored under its byte value together with the
        // pattern's index and the anchor's offset within it.
        anchors_[uint8_t(p[best])].push_back({k, best});
    }
    anchored_ = true;
}

void rMultiSearch::scan(const uint8_t* text, size_t n, int64_t base, size_t startBelow, size_t endAfter, const Hit& hit)
{
    found_.clear();
    for (int b = 0; b < 256; ++b) {
        const std::vector<Anchor>& list = anchors_[size_t(b)];
        if (list.empty())
            continue;
        const uint8_t* at = text;
        const uint8_t* end = text + n;
        while (at < end) {
            at = static_cast<const uint8_t*>(std::memchr(at, b, size_t(end - at)));
            if (!at)
                break;
            const size_t position = size_t(at - text);
            for (const Anchor& a : list) {
                const std::string& p = patterns_[a.pattern];
                // An anchor byte found too near the start of the text cannot belong to an
                // occurrence that starts inside it.
                if (position < a.offset)
                    continue;
                const size_t start = position - a.offset;
                // A hit must start before startBelow and end after endAfter. feed uses this to
                // take from the joined bytes only hits that start in the kept tail and reach into
                // the new piece, so no hit is reported twice.
                if (start < startBelow && start + p.size() > endAfter && start + p.size() <= n
                    && std::memcmp(text + start, p.data(), p.size()) == 0)
                    found_.emplace_back(int64_t(start), a.pattern);
            }
            ++at;
        }
    }
    // Hits are sorted by start and then by pattern index, so they come out in offset order
    // whichever anchor byte found them.
    std::sort(found_.begin(), found_.end());
    for (const auto& [start, pattern] : found_)
        hit(pattern, base + start);
}

void rMultiSearch::feed(const uint8_t* data, size_t n, const Hit& hit)
{
    // When there is no non-empty pattern or the piece is empty, only the offset advances.
    if (longest_ == 0 || n == 0) {
        seen_ += int64_t(n);
        return;
    }
    if (!anchored_)
        chooseAnchors(data, n);
    // Hits that start in the bytes kept from before and end in this piece.
    if (!tail_.empty()) {
        std::string joined = tail_;
        // longest-1 new bytes are enough. For example, with longest 5 and tail "abcd", pattern
        // "cdef" starts at 2 in the joined bytes and is reported at seen_ - 4 + 2.
        joined.append(reinterpret_cast<const char*>(data), std::min(n, longest_ - 1));
        scan(reinterpret_cast<const uint8_t*>(joined.data()), joined.size(), seen_ - int64_t(tail_.size()),
             tail_.size(), tail_.size(), hit);
    }
    scan(data, n, seen_, n, 0, hit);
    seen_ += int64_t(n);
    const size_t keep = longest_ - 1;
    if (n >= keep) {
        tail_.assign(reinterpret_cast<const char*>(data + n - keep), keep);
    } else {
        // A short piece is added to the old tail, which is then trimmed to its last keep bytes.
        tail_.append(reinterpret_cast<const char*>(data), n);
        if (tail_.size() > keep)
            tail_.erase(0, tail_.size() - keep);
    }
}

#include "rmultisearch.h"

#include <algorithm>
#include <cstring>

namespace {
// A window this long keeps every shift within a byte.
constexpr size_t kMaxWindow = 256;

uint16_t pairAt(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}
}  // namespace

// The set form of Horspool's search, on pairs of bytes (as Wu and Manber's
// does): every pattern is looked for through its first window_ bytes; where
// the last two bytes of the window can end none of them, the window moves on
// by up to window_ - 1 bytes at once.
rMultiSearch::rMultiSearch(std::vector<std::string> patterns) : patterns_(std::move(patterns))
{
    size_t shortest = SIZE_MAX;
    for (const std::string& p : patterns_) {
        if (p.empty())
            continue;
        shortest = std::min(shortest, p.size());
        longest_ = std::max(longest_, p.size());
    }
    if (longest_ == 0)
        return;
    window_ = std::min(shortest, kMaxWindow);
    windowEnd_.resize(patterns_.size());
    if (window_ < 2)
        return;  // single-byte patterns: every position is checked
    shift_.assign(65536, uint8_t(window_ - 1));
    for (size_t i = 0; i < patterns_.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(patterns_[i].data());
        if (patterns_[i].empty())
            continue;
        for (size_t q = 1; q < window_; ++q) {
            uint8_t& s = shift_[pairAt(p + q - 1)];
            s = std::min<uint8_t>(s, uint8_t(window_ - 1 - q));
        }
        windowEnd_[i] = pairAt(p + window_ - 2);
    }
}

bool rMultiSearch::matchesAt(const uint8_t* text, size_t n, size_t start, uint32_t pattern) const
{
    const std::string& p = patterns_[pattern];
    return !p.empty() && start + p.size() <= n && std::memcmp(text + start, p.data(), p.size()) == 0;
}

void rMultiSearch::scan(const uint8_t* text, size_t n, int64_t base, size_t startBelow, size_t endAfter,
                        const Hit& hit) const
{
    if (longest_ == 0 || n < window_)
        return;
    const auto report = [&](size_t start) {
        if (start >= startBelow)
            return;
        for (uint32_t i = 0; i < patterns_.size(); ++i)
            if (start + patterns_[i].size() > endAfter && matchesAt(text, n, start, i))
                hit(i, base + int64_t(start));
    };
    if (window_ < 2) {
        for (size_t start = 0; start < n; ++start)
            report(start);
        return;
    }
    size_t i = window_ - 1;  // last byte of the window
    while (i < n) {
        const uint16_t pair = pairAt(text + i - 1);
        const uint8_t s = shift_[pair];
        if (s) {
            i += s;
            continue;
        }
        const size_t start = i + 1 - window_;
        if (start >= startBelow)
            return;
        for (uint32_t k = 0; k < patterns_.size(); ++k)
            if (windowEnd_[k] == pair && start + patterns_[k].size() > endAfter && matchesAt(text, n, start, k))
                hit(k, base + int64_t(start));
        ++i;
    }
}

void rMultiSearch::feed(const uint8_t* data, size_t n, const Hit& hit)
{
    if (longest_ == 0 || n == 0) {
        seen_ += int64_t(n);
        return;
    }
    // Hits that start in the bytes kept from before and end in this piece.
    if (!tail_.empty()) {
        std::string joined = tail_;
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
        tail_.append(reinterpret_cast<const char*>(data), n);
        if (tail_.size() > keep)
            tail_.erase(0, tail_.size() - keep);
    }
}

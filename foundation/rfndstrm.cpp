/*
 * Searches a stream for a byte pattern and lets a subclass confirm each hit. rSearchPattern builds
 * a bad-character table once and finds the first occurrence in a block. rFindStream::find reads
 * the inner stream through a window, searches it, seeks to each hit and calls match(). It then
 * slides the window on, keeping the window's last pattern-length bytes so that a hit across the
 * window edge is not lost.
 */
#include "rfndstrm.h"

#include "rmemstrm.h"

#include <algorithm>
#include <cstring>

rSearchPattern::rSearchPattern(const void* bytes, uint32_t length, uint32_t)
    : bytes_(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length)
{
    const uint32_t m = length;
    for (uint32_t& s : shift_)
        s = m;
    // Each pattern byte gets its distance from the last position, and a later occurrence
    // overwrites an earlier one. For example, "abca" gives a→0, b→2, c→1 and 4 for every other
    // byte.
    for (uint32_t i = 0; i < m; ++i)
        shift_[bytes_[i]] = m - 1 - i;
}

// Compares from the end of the pattern; a mismatch moves on by the larger of
// the bad-character shift and the distance that keeps the alignment moving.
int32_t rSearchPattern::search(const uint8_t* text, int32_t n) const
{
    const int32_t m = int32_t(bytes_.size());
    if (m == 0 || n < m)
        return -1;
    const uint8_t* p = bytes_.data();
    // j is one past the text byte being compared and k is one past the pattern byte; on a full
    // match k reaches 0 and j is the start.
    int32_t j = m;
    int32_t k = m;
    while (k >= 1 && j <= n) {
        if (text[j - 1] == p[k - 1]) {
            --j;
            --k;
        } else {
            j += std::max(int32_t(shift_[text[j - 1]]), m - k + 1);
            k = m;
        }
    }
    return k == 0 ? j : -1;
}

rFindStream::rFindStream(rStream* inner) : rPipeStream(inner, 0) {}

rFindStream::~rFindStream()
{
    detach();
}

// The base class accepts every hit.
int rFindStream::match(const uint8_t*, const rSearchPattern&)
{
    return 0;
}

bool rFindStream::find(const rSearchPattern& pattern)
{
    rStream* inner = pipe();
    const uint32_t m = pattern.length();
    if (!inner || m == 0)
        return false;
    // The window holds at least 64 KiB and at least four pattern lengths.
    const uint32_t windowSize = std::max<uint32_t>(kMinWindow, 4 * m);
    rMemoryStream work(windowSize, 1024);
    if (work.hasError() || !work.data()) {
        adoptError(work);
        return false;
    }
    uint8_t* window = const_cast<uint8_t*>(work.data());

    int64_t base = inner->tell();
    const int64_t sizeNow = inner->size();
    // A position past the stream's size ends the search with nothing found.
    if (base < 0 || sizeNow < base)
        return false;
    const int64_t end = sizeNow;
    uint32_t chunk = uint32_t(std::min<int64_t>(end - base, windowSize));
    if (chunk > 0 && !read(window, chunk))
        return false;
    int64_t consumed = base + chunk;
    int64_t nextScan = base;  // file offset from which hits are still new

    for (;;) {
        // The scan starts at the first offset that the previous window did not already examine.
        int32_t pos = int32_t(std::max<int64_t>(nextScan - base, 0));
        while (pos <= int32_t(chunk)) {
            const int32_t j = pattern.search(window + pos, int32_t(chunk) - pos);
            if (j < 0)
                break;
            pos += j;
            const int32_t remembered = tell();
            // The stream is placed at the hit before match() is called, so an accepted hit leaves
            // it there.
            seek(int32_t(base + pos), 0);
            if (match(window + pos, pattern) == 0)
                return true;
            // A rejected hit clears the error state, the scan resumes past the hit, and the stream
            // goes back to where it was.
            clearError();
            pos += int32_t(m);
            seek(remembered, 0);
        }
        // No hit can start below this offset any more; after the slide the kept bytes are searched
        // only from here.
        nextScan = std::max<int64_t>(base + pos, base + int64_t(chunk) - m + 1);
        if (consumed >= end || chunk < m)
            return false;
        // Keep the last m bytes so that a hit across the boundary is found.
        std::memmove(window, window + chunk - m, m);
        const uint32_t toRead = uint32_t(std::min<int64_t>(windowSize - m, end - consumed));
        if (!read(window + m, toRead))
            return false;
        // base is the file offset of window[0] after the slide, since the kept m bytes start m
        // bytes before consumed.
        base = consumed - m;
        chunk = m + toRead;
        consumed += toRead;
    }
}

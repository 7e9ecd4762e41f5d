#pragma once
// rMultiSearch: finds every occurrence of several byte patterns in one pass
// over data that arrives in pieces (for example as it is decoded). A hit
// across the boundary of two pieces is found like any other; overlapping
// occurrences are all reported, each once. Within a piece hits come in order
// of their start; a hit that needed the next piece to complete is reported
// with that piece.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class rMultiSearch {
public:
    // Called with the pattern's index and the offset of its first byte in
    // the whole data.
    using Hit = std::function<void(uint32_t pattern, int64_t offset)>;

    // Patterns may repeat; an empty one is never found.
    explicit rMultiSearch(std::vector<std::string> patterns);

    // Searches the next n bytes of the data.
    void feed(const uint8_t* data, size_t n, const Hit& hit);
    int64_t bytesSeen() const { return seen_; }

private:
    // Reports the hits in text[0..n) that start before startBelow and end
    // after endAfter; base is the offset of text[0] in the whole data.
    void scan(const uint8_t* text, size_t n, int64_t base, size_t startBelow, size_t endAfter, const Hit& hit) const;
    bool matchesAt(const uint8_t* text, size_t n, size_t start, uint32_t pattern) const;

    std::vector<std::string> patterns_;
    size_t window_ = 0;   // bytes of each pattern the shift table is built from
    size_t longest_ = 0;  // longest pattern
    // For the two bytes that end the current window: how far it may move
    // before they can end the first window_ bytes of a pattern.
    std::vector<uint8_t> shift_;
    std::vector<uint16_t> windowEnd_;  // per pattern: its two bytes at window_ - 2
    std::string tail_;                 // the last longest_ - 1 bytes seen, for hits across pieces
    int64_t seen_ = 0;
};

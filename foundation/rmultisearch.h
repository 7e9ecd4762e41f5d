#pragma once
// rMultiSearch: finds every occurrence of several byte patterns in one pass
// over data that arrives in pieces (for example as it is decoded). A hit
// across the boundary of two pieces is found like any other; overlapping
// occurrences are all reported, each once. Within a piece hits come in order
// of their start; a hit that needed the next piece to complete is reported
// with that piece.
#include <array>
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
    struct Anchor {
        uint32_t pattern;
        uint32_t offset;  // of the anchor byte in the pattern
    };
    void chooseAnchors(const uint8_t* data, size_t n);
    // Reports the hits in text[0..n) that start before startBelow and end
    // after endAfter; base is the offset of text[0] in the whole data.
    void scan(const uint8_t* text, size_t n, int64_t base, size_t startBelow, size_t endAfter, const Hit& hit);

    std::vector<std::string> patterns_;
    size_t longest_ = 0;
    bool anchored_ = false;
    // Per byte value: the patterns whose anchor it is. Each pattern is
    // anchored on its byte that is rarest in the data's first piece, so that
    // a scan for those few bytes (memchr) passes over most of the data.
    std::array<std::vector<Anchor>, 256> anchors_;
    std::vector<std::pair<int64_t, uint32_t>> found_;  // hits of one scan, put in order
    std::string tail_;                                 // the last longest_ - 1 bytes seen, for hits across pieces
    int64_t seen_ = 0;
};

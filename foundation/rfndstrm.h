#pragma once
// rFindStream: searches its inner stream for a byte pattern and lets a
// subclass confirm each hit through match().
#include "rpipstrm.h"

#include <cstdint>
#include <vector>

class rSearchPattern : public rObject {
public:
    rSearchPattern(const void* bytes, uint32_t length, uint32_t flags = 0);

    const uint8_t* bytes() const { return bytes_.data(); }
    uint32_t length() const { return uint32_t(bytes_.size()); }
    // Start of the first occurrence in text[0..n), or -1. Never looks
    // outside text[0..n).
    int32_t search(const uint8_t* text, int32_t n) const;

private:
    std::vector<uint8_t> bytes_;
    uint32_t shift_[256];
};

class rFindStream : public rPipeStream {
public:
    static constexpr uint32_t kMinWindow = 65536;

    explicit rFindStream(rStream* inner);
    ~rFindStream() override;

    // 0 accepts the hit at the stream's position; anything else rejects it
    // and the search goes on after it.
    virtual int match(const uint8_t* hitBytes, const rSearchPattern& pattern);

    // Searches from the current position to the end; true with the stream at
    // the first accepted hit, false otherwise.
    bool find(const rSearchPattern& pattern);

    bool exact() const { return exact_; }
    void setExact(bool exact) { exact_ = exact; }

private:
    bool exact_ = true;
};

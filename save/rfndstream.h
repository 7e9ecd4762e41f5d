#pragma once
// rFndStream: a find stream that accepts a hit only where a character record
// with the expected name starts (any hit when no name is expected).
#include "rfndstrm.h"
#include "rstring.h"

class rFndStream : public rFindStream {
public:
    rFndStream(rStream* source, const rString& expectedName);

    int match(const uint8_t* hitBytes, const rSearchPattern& pattern) override;
    // Where the accepted hit starts, -1 until one was accepted.
    int32_t foundPosition() const { return found_; }

private:
    rString expected_;
    int32_t found_ = -1;
};

/*
 * Filters find-stream hits by loading a character record at the source's position and comparing
 * its name without regard to letter case.
 */
#include "rfndstream.h"

#include "dpers.h"

rFndStream::rFndStream(rStream* source, const rString& expectedName) : rFindStream(source), expected_(expectedName)
{
    setExact(true);
}

int rFndStream::match(const uint8_t*, const rSearchPattern&)
{
    rStream* source = pipe();
    if (!source)
        return 1;
    const int32_t position = source->tell();
    // An empty expected name accepts the first hit.
    if (expected_.isEmpty()) {
        found_ = position;
        return 0;
    }
    dPers candidate;
    if (candidate.load(*source) && candidate.name.compareNoCase(expected_.c_str()) == 0) {
        found_ = position;
        return 0;
    }
    // Removes the failed load's error from the source before rejecting with 1.
    source->clearError();
    return 1;
}

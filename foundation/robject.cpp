/*
 * Keeps one error record per object: a code, an optional heap copy of a detail string and a
 * numeric parameter. setError is the only writer, so detail_ is freed and duplicated in one place;
 * clearError, adoptError, check and load all go through it. Assertion failures are formatted here
 * and sent to the installed handler or to stderr.
 */
#include "robject.h"

#include "rstream.h"
#include "rstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
rAssertHandler assertHandler = nullptr;

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
}  // namespace

rObject::~rObject()
{
    std::free(detail_);
}

uint32_t rObject::setError(uint32_t code, const char* detail, uint32_t parameter)
{
    const uint32_t previous = code_;
    // When detail is the record's own string, as when errorDetail() is passed back in, it is kept
    // as is. Freeing it first would copy freed memory.
    if (detail != detail_) {
        std::free(detail_);
        detail_ = detail ? strdup(detail) : nullptr;
    }
    parameter_ = parameter;
    code_ = code;
    return previous;
}

bool rObject::adoptError(rObject& other)
{
    // An error already here wins: other keeps its own error and false is returned.
    if (hasError())
        return false;
    if (&other == this)
        return true;
    setError(other.code_, other.detail_, other.parameter_);
    other.clearError();
    // False whenever other had a non-zero code, since that code now sits here.
    return !hasError();
}

// A true condition leaves an error of another class alone, clears a lesser
// error of the same class, and is blocked by a pending error of the same class
// at the same or a higher level. A false condition records the error unless a
// graver one of the same class is pending.
bool rObject::check(bool condition, uint32_t code, const char* detail, uint32_t parameter)
{
    const bool sameClass = code_ != 0 && errorClass(code_) == errorClass(code);
    if (condition) {
        if (!sameClass)
            return true;
        // A passing check clears a same-class error only when that error's level is below the
        // checked code's level; at an equal or higher level the error stays and the check fails.
        if (errorLevel(code_) < errorLevel(code)) {
            clearError();
            return true;
        }
        return false;
    }
    // Only a strictly higher pending level survives, so a failing check at an equal level replaces
    // the detail and parameter.
    if (sameClass && errorLevel(code_) > errorLevel(code))
        return false;
    setError(code, detail, parameter);
    return false;
}

const char* rObject::getErrorText(rString& text, bool clear)
{
    text.clear();
    // Codes of class 0 give no text, although clear still empties the record.
    if (code_ != 0 && errorClass(code_) != 0) {
        rString format;
        if (format.loadString(errorNumber(code_)))
            text.format(format.c_str(), detail_ ? detail_ : "", parameter_);
        else
            text.format("Unspecified error = %u", errorNumber(code_));
    }
    if (clear)
        clearError();
    return text.c_str();
}

bool rObject::store(rStream& stream)
{
    return stream.writeU32(code_) && stream.writeU32(parameter_) && stream.writeString(detail_ ? detail_ : "");
}

bool rObject::load(rStream& stream)
{
    uint32_t code = 0;
    uint32_t parameter = 0;
    rString detail;
    if (!stream.readU32(code) || !stream.readU32(parameter) || !stream.readString(detail, 0))
        return false;
    // An empty stored detail comes back as null, so a null detail survives a store and load round
    // trip.
    setError(code, detail.isEmpty() ? nullptr : detail.c_str(), parameter);
    return true;
}

bool rAssertFailed(const char* expression, const char* sourceFile, unsigned line)
{
    char message[256];
    // snprintf cuts messages longer than 255 characters; baseName drops the folders of __FILE__.
    std::snprintf(message, sizeof message, "Assertion `%s` failed at %s:%u.", expression, baseName(sourceFile), line);
    if (assertHandler)
        assertHandler(message);
    else
        std::fprintf(stderr, "%s\n", message);
    return true;
}

void rSetAssertHandler(rAssertHandler handler)
{
    assertHandler = handler;
}

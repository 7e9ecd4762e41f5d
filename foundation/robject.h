#pragma once
// rObject: the root of the library and of the save model. Its only state is
// an error record; operations record failures here and return a failure
// result instead of throwing.
#include "rerrors.h"

#include <cstdint>

class rStream;
class rString;

class rObject {
public:
    rObject() = default;
    // A copy starts with a clean error record: errors belong to the object
    // whose operation failed, not to its value.
    rObject(const rObject&) {}
    rObject& operator=(const rObject&) { return *this; }
    virtual ~rObject();

    // Message text of the recorded error; clear empties the record afterwards.
    virtual const char* getErrorText(rString& text, bool clear);
    // Default serialisation: the error record (code, parameter, detail).
    virtual bool load(rStream& stream);
    virtual bool store(rStream& stream);

    uint32_t errorCode() const { return code_; }
    const char* errorDetail() const { return detail_; }
    uint32_t errorParameter() const { return parameter_; }
    bool hasError() const { return code_ != 0; }

    // Records an error and returns the previous code.
    uint32_t setError(uint32_t code, const char* detail = nullptr, uint32_t parameter = 0);
    void clearError() { setError(0, nullptr, 0); }
    // Takes over other's error when this object has none; other is cleared.
    // True when this object still has no error afterwards.
    bool adoptError(rObject& other);
    // The check rule: see robject.cpp.
    bool check(bool condition, uint32_t code, const char* detail = nullptr, uint32_t parameter = 0);

private:
    uint32_t code_ = 0;
    char* detail_ = nullptr;
    uint32_t parameter_ = 0;
};

// Assertions compose "Assertion `expr` failed at file:line.", write it to
// stderr and let execution go on: the caller continues as if it held.
bool rAssertFailed(const char* expression, const char* sourceFile, unsigned line);
// Tests capture the composed text through this hook (null restores stderr).
using rAssertHandler = void (*)(const char* message);
void rSetAssertHandler(rAssertHandler handler);

#define R_ASSERT(expr) ((expr) ? true : (rAssertFailed(#expr, __FILE__, __LINE__), false))

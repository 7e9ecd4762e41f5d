/*
 * Tests rObject's error record. A rule table decides whether a check keeps, replaces or clears the
 * pending code and what it returns. Further cases cover the detail text and parameter stored with
 * a code, taking over another object's error, the text produced for a code, and the assertion
 * handler that R_ASSERT reports through.
 */
#include "robject.h"
#include "rstring.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One row of the table: the error seeded before the call, the arguments passed to check, and the
// expected return value and error code afterwards.
struct CheckCase {
    const char* what;
    uint32_t recorded;  // error recorded before the check, 0 for none
    bool condition;
    uint32_t code;
    bool result;
    uint32_t after;  // error recorded afterwards
};

// Lets gtest print a failing row by its description.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.what;
}

class CheckRule : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckRule, DecidesByClassAndLevel)
{
    const CheckCase& c = GetParam();
    rObject object;
    // Zero means no seeded error, so setError is called only when the row sets recorded.
    if (c.recorded)
        object.setError(c.recorded, "before", 7);
    EXPECT_EQ(object.check(c.condition, c.code, "now", 9), c.result) << c.what;
    EXPECT_EQ(object.errorCode(), c.after) << c.what;
}

// Within the stream codes, a failing check records its code only when it is at least as grave as
// the pending one, and a succeeding seek or open clears lesser stream errors. A pending error at
// the same or a higher level makes even a succeeding check return false. A code from another class
// is replaced on failure but survives a stream success, as does a memory error. The names are case
// plus an index, because the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckRule,
    ::testing::Values(
        CheckCase{"fresh object, condition holds", 0, true, erStreamRead, true, 0},
        CheckCase{"fresh object, condition fails", 0, false, erStreamRead, false, erStreamRead},
        CheckCase{"graver read error replaces end of data", erStreamEof, false, erStreamRead, false, erStreamRead},
        CheckCase{"end of data never overwrites a read error", erStreamRead, false, erStreamEof, false, erStreamRead},
        CheckCase{"equal level replaces", erStreamOpen, false, erStreamClose, false, erStreamClose},
        CheckCase{"successful seek clears end of data", erStreamEof, true, erStreamSeek, true, 0},
        CheckCase{"successful seek clears a read error", erStreamRead, true, erStreamSeek, true, 0},
        CheckCase{"pending error blocks its own level", erStreamEof, true, erStreamEof, false, erStreamEof},
        CheckCase{"pending open error blocks a seek", erStreamOpen, true, erStreamSeek, false, erStreamOpen},
        CheckCase{"successful open clears a write error", erStreamWrite, true, erStreamOpen, true, 0},
        CheckCase{"another class is replaced on failure", erArrayIndex, false, erStreamOpen, false, erStreamOpen},
        CheckCase{"another class is left alone on success", erArrayIndex, true, erStreamOpen, true, erArrayIndex},
        CheckCase{"memory error is not cleared by a stream success", erInsufMemory, true, erStreamOpen, true,
                  erInsufMemory}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return "case" + std::to_string(info.index); });

TEST(ErrorRecord, DetailAndParameterFollowTheCode)
{
    rObject object;
    // A failing check stores the detail text and the parameter together with the code.
    object.check(false, erStreamOpen, "save.sav", 42);
    EXPECT_STREQ(object.errorDetail(), "save.sav");
    EXPECT_EQ(object.errorParameter(), 42u);

    // Storing the very pointer already held keeps the text as it is.
    const char* held = object.errorDetail();
    // setError answers erStreamOpen here. Only the detail is checked afterwards.
    EXPECT_EQ(object.setError(erStreamRead, held, 1), erStreamOpen);
    EXPECT_EQ(object.errorDetail(), held);
    EXPECT_STREQ(object.errorDetail(), "save.sav");

    object.clearError();
    EXPECT_FALSE(object.hasError());
    // After clearError the detail is a null pointer, not an empty string.
    EXPECT_EQ(object.errorDetail(), nullptr);
}

TEST(ErrorRecord, AdoptTakesOverAndClearsTheOther)
{
    rObject outer, inner;
    inner.setError(erStreamEof, "inner", 3);
    // Returns false because outer ends up holding an error. Once inner's error is taken over,
    // inner is cleared.
    EXPECT_FALSE(outer.adoptError(inner));  // outer now has an error
    EXPECT_EQ(outer.errorCode(), erStreamEof);
    EXPECT_STREQ(outer.errorDetail(), "inner");
    EXPECT_FALSE(inner.hasError());

    inner.setError(erStreamRead);
    // Outer already holds an error, so it keeps its own and inner keeps erStreamRead.
    EXPECT_FALSE(outer.adoptError(inner));  // outer keeps its own
    EXPECT_EQ(outer.errorCode(), erStreamEof);
    EXPECT_EQ(inner.errorCode(), erStreamRead);

    rObject clean, alsoClean;
    // With no error on either side, adoptError returns true.
    EXPECT_TRUE(clean.adoptError(alsoClean));
}

TEST(ErrorRecord, TextOfLibraryErrors)
{
    rObject object;
    rString text;
    object.setError(erStreamOpen, "x", 0);
    // A code with no text gives "Unspecified error = " followed by its number. The second argument
    // decides whether reading the text also clears the error; once cleared, the text is empty.
    EXPECT_STREQ(object.getErrorText(text, false), "Unspecified error = 10009");
    EXPECT_TRUE(object.hasError());
    object.getErrorText(text, true);
    EXPECT_FALSE(object.hasError());
    EXPECT_STREQ(object.getErrorText(text, false), "");
}

// Global so that the handler, a plain function pointer, can hand the message back to the test.
std::string lastAssertion;
void captureAssertion(const char* message)
{
    lastAssertion = message;
}

TEST(Assertions, ComposeTheReportAndGoOn)
{
    // The handler is installed only around the one assertion and reset to nullptr afterwards, so
    // other tests get the default handling.
    rSetAssertHandler(captureAssertion);
    const int value = 3;
    const bool held = R_ASSERT(value == 4);
    rSetAssertHandler(nullptr);
    // R_ASSERT gives back the condition's value instead of stopping, so the caller can go on. The
    // report begins with the expression and the file name and ends with a period.
    EXPECT_FALSE(held);
    EXPECT_EQ(lastAssertion.rfind("Assertion `value == 4` failed at robject_test.cpp:", 0), 0u) << lastAssertion;
    EXPECT_EQ(lastAssertion.back(), '.');
}

}  // namespace

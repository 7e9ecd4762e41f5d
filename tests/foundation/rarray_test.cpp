/*
 * Tests the container classes: rArray growth by its delta, index checks that refuse bad indexes
 * and record an error code and parameter, rCollection deleting the objects it holds, and
 * rSortedCollection's ordering, duplicate rule and insertion point. It also tests rStrings sorting
 * and searching without regard to case. The QuietAssertions fixture installs a handler that
 * ignores assertion messages during each test and clears it afterward, so refused operations can
 * be checked through their error codes.
 */
#include "rcollection.h"
#include "rstring.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Ignores the assertion message, so refused calls only leave their error code.
void silentAssertions(const char*) {}

class QuietAssertions : public ::testing::Test {
protected:
    void SetUp() override { rSetAssertHandler(silentAssertions); }
    // nullptr restores the handler in place before SetUp, so the silent one cannot leak into other
    // tests.
    void TearDown() override { rSetAssertHandler(nullptr); }
};

std::vector<uint32_t> contents(const rArray<uint32_t>& a)
{
    return std::vector<uint32_t>(a.items(), a.items() + a.count());
}

using ArrayTest = QuietAssertions;

TEST_F(ArrayTest, GrowsByItsDelta)
{
    rArray<void*> a;
    // A default array holds 10, and the 11th add grows the limit by 10 to 20.
    EXPECT_EQ(a.limit(), 10u);
    for (uintptr_t i = 0; i < 11; ++i)
        ASSERT_TRUE(a.add(reinterpret_cast<void*>(i)));
    EXPECT_EQ(a.limit(), 20u);
    EXPECT_EQ(a.count(), 11u);
}

TEST_F(ArrayTest, InsertChecksTheIndex)
{
    rArray<uint32_t> a;
    a.add(1);
    a.add(2);
    EXPECT_TRUE(a.insertAt(3, a.count()));  // index == count appends
    EXPECT_EQ(contents(a), (std::vector<uint32_t>{1, 2, 3}));

    // Index 4 is past count 3, so the insert is refused, the contents stay unchanged, and the
    // error parameter names the bad index.
    EXPECT_FALSE(a.insertAt(9, a.count() + 1));
    EXPECT_EQ(a.errorCode(), erArrayIndex);
    EXPECT_EQ(a.errorParameter(), 4u);
    EXPECT_EQ(contents(a), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(ArrayTest, RemoveRangeAndBadRanges)
{
    rArray<uint32_t> a;
    for (uint32_t i = 0; i < 6; ++i)
        a.add(i);
    // Both ends are inclusive: indexes 2, 3 and 4 go, so {0..5} becomes {0, 1, 5}.
    a.removeRange(2, 4);
    EXPECT_EQ(contents(a), (std::vector<uint32_t>{0, 1, 5}));

    a.removeRange(2, 1);  // to < from: nothing
    EXPECT_EQ(a.count(), 3u);
    EXPECT_FALSE(a.hasError());
    // With count 3 the last index is 2, so to = 3 is refused as a whole and nothing is removed.
    a.removeRange(1, 3);  // past the end: refused
    EXPECT_EQ(a.errorCode(), erArrayIndex);
    EXPECT_EQ(contents(a), (std::vector<uint32_t>{0, 1, 5}));
}

TEST_F(ArrayTest, AtPastTheEndReadsNothingOutside)
{
    rArray<uint32_t> a(1, 1);
    a.add(7);
    EXPECT_EQ(a.at(0), 7u);
    // Index 5 of a one-item array gives 0 instead of a value from outside the array.
    EXPECT_EQ(a.at(5), 0u);
}

// An element that counts its own destruction.
struct Counted : rObject {
    explicit Counted(int& deaths) : deaths(deaths) {}
    // Raises the shared counter, so the test can count how many elements were deleted.
    ~Counted() override { ++deaths; }
    int& deaths;
};

TEST(Collection, OwnsItsElements)
{
    int deaths = 0;
    {
        rCollection c(10, 10);
        for (int i = 0; i < 5; ++i)
            c.add(new Counted(deaths));
        rObject* second = c.at(1);
        // removeAndFree both takes the element out and deletes it, so deaths is 1 and the pointer
        // is no longer found.
        c.removeAndFree(second);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(c.count(), 4u);
        EXPECT_EQ(c.indexOf(second), -1);
    }
    // Destroying the collection deletes the 4 remaining elements, which brings the total to 5.
    EXPECT_EQ(deaths, 5);
}

struct Keyed : rObject {
    explicit Keyed(int key) : key(key) {}
    int key;
};

class ByKey : public rSortedCollection {
public:
    // Orders the elements by key and returns -1, 0 or 1.
    int compare(const void* a, const void* b) const override
    {
        const int x = static_cast<const Keyed*>(a)->key;
        const int y = static_cast<const Keyed*>(b)->key;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

TEST(SortedCollection, RefusesOrAcceptsEqualKeys)
{
    ByKey sorted;
    for (int k : {5, 1, 9, 3})
        ASSERT_TRUE(sorted.add(new Keyed(k)));
    std::vector<int> order;
    for (uint32_t i = 0; i < sorted.count(); ++i)
        order.push_back(static_cast<Keyed*>(sorted.at(i))->key);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 9}));

    Keyed* twin = new Keyed(5);
    EXPECT_FALSE(sorted.add(twin));  // the caller keeps it
    delete twin;

    sorted.setDuplicatesAllowed(true);
    Keyed* first = new Keyed(5);
    ASSERT_TRUE(sorted.add(first));
    // With duplicates allowed, the new key 5 goes in front of the key 5 already there, at index 2,
    // and the older one moves to index 3.
    EXPECT_EQ(sorted.at(2), first);  // before the equal one
    EXPECT_EQ(sorted.indexOf(first), 2);
    EXPECT_EQ(sorted.indexOf(sorted.at(3)), 3);

    uint32_t index = 0;
    EXPECT_FALSE(sorted.search(&*std::make_unique<Keyed>(4), index));
    // When the search misses, index is where key 4 would be inserted: after 1 and 3, so 2.
    EXPECT_EQ(index, 2u);  // insertion point
}

TEST(Strings, SortAndFindWithoutCase)
{
    rStrings strings;
    // "Гамма" in Windows-1251.
    for (const char* s : {"beta", "Alpha", "\xC3\xE0\xEC\xEC\xE0"})
        strings.add(new rString(s));
    ASSERT_EQ(strings.count(), 3u);
    EXPECT_STREQ(static_cast<rString*>(strings.at(0))->c_str(), "Alpha");
    EXPECT_STREQ(static_cast<rString*>(strings.at(1))->c_str(), "beta");
    EXPECT_STREQ(static_cast<rString*>(strings.at(2))->c_str(), "\xC3\xE0\xEC\xEC\xE0");

    uint32_t index = 9;
    rString upper("ALPHA");
    // Searching for "ALPHA" finds "Alpha" at index 0, so case is ignored in lookups too.
    EXPECT_TRUE(strings.search(&upper, index));
    EXPECT_EQ(index, 0u);
    rString cyrillicUpper("\xC3\xC0\xCC\xCC\xC0");  // ГАММА
    EXPECT_TRUE(strings.search(&cyrillicUpper, index));
    EXPECT_EQ(index, 2u);
}

}  // namespace

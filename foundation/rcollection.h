#pragma once
// Owning collections of rObject pointers, sorted collections with a binary
// search, and rStrings, a collection sorted by text without regard to case.
#include "rarray.h"

class rCollection : public rArray<rObject*> {
public:
    rCollection() = default;
    rCollection(uint32_t limit, uint32_t delta) : rArray(limit, delta) {}
    rCollection(const rCollection&) = delete;
    rCollection& operator=(const rCollection&) = delete;
    ~rCollection() override;

    // Writes the count, then each element's own store, in index order.
    bool store(rStream& stream) override;
    // Reads the count, then that many plain rObject records.
    bool load(rStream& stream) override;

    virtual void freeItem(rObject* element);
    virtual rObject* at(uint32_t index) const { return rArray::at(index); }
    // Position of this very pointer, -1 when absent.
    virtual int32_t indexOf(const rObject* element) const;

    void freeAll();
    // Removes the element (an absent one records erArrayIndex).
    void remove(rObject* element);
    void removeAndFree(rObject* element);
    using rArray::remove;
};

class rSortedCollection : public rCollection {
public:
    rSortedCollection() = default;
    rSortedCollection(uint32_t limit, uint32_t delta) : rCollection(limit, delta) {}

    // Sorted insertion; refuses an element whose key is present unless
    // duplicates are allowed (the caller then keeps ownership).
    bool add(rObject* element) override;
    int32_t indexOf(const rObject* element) const override;

    virtual int compare(const void* keyA, const void* keyB) const = 0;
    virtual const void* keyOf(const rObject* element) const { return element; }

    // Binary search: found or not, index is the element or the insertion point
    // (with duplicates, the first of the equal elements).
    bool search(const void* key, uint32_t& index) const;

    bool duplicatesAllowed() const { return duplicatesAllowed_; }
    void setDuplicatesAllowed(bool allowed) { duplicatesAllowed_ = allowed; }

private:
    bool duplicatesAllowed_ = false;
};

// Keys are strings (by default the element itself is an rString or begins
// with one), compared by compareNoCase.
class rStrings : public rSortedCollection {
public:
    rStrings() = default;
    rStrings(uint32_t limit, uint32_t delta) : rSortedCollection(limit, delta) {}

    int compare(const void* keyA, const void* keyB) const override;
    // Elements derive from rString unless a subclass supplies another key.
    const void* keyOf(const rObject* element) const override;
};

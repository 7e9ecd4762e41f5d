/*
 * Owns the pointers it holds: freeAll and the destructor delete each one through freeItem, and
 * removeAndFree drops one and then frees it. Sorted collections keep their order by inserting at
 * the position a binary search over keyOf and compare returns. The same search is used to find
 * elements.
 */
#include "rcollection.h"

#include "rstream.h"
#include "rstring.h"

rCollection::~rCollection()
{
    // Because this runs in the destructor, freeAll reaches rCollection::freeItem and no override
    // of it.
    freeAll();
}

void rCollection::freeItem(rObject* element)
{
    delete element;
}

int32_t rCollection::indexOf(const rObject* element) const
{
    for (uint32_t i = 0; i < count_; ++i)
        if (items_[i] == element)
            return int32_t(i);
    return -1;
}

void rCollection::freeAll()
{
    for (uint32_t i = 0; i < count_; ++i)
        freeItem(items_[i]);
    clear();
}

void rCollection::remove(rObject* element)
{
    const int32_t index = indexOf(element);
    // An absent element gives index -1, which the range check refuses.
    removeRange(uint32_t(index), uint32_t(index));
}

void rCollection::removeAndFree(rObject* element)
{
    remove(element);
    freeItem(element);
}

bool rCollection::store(rStream& stream)
{
    if (!stream.writeU32(count_))
        return false;
    for (uint32_t i = 0; i < count_; ++i)
        if (!items_[i] || !items_[i]->store(stream))
            return false;
    return true;
}

bool rCollection::load(rStream& stream)
{
    uint32_t n = 0;
    if (!stream.readU32(n))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        rObject* element = new rObject;
        // Each record goes through the virtual add, so a sorted collection places it by key; a
        // refused add deletes the record and stops the load.
        if (!element->load(stream) || !add(element)) {
            delete element;
            return false;
        }
    }
    return true;
}

bool rSortedCollection::search(const void* key, uint32_t& index) const
{
    bool found = false;
    int64_t lo = 0;
    int64_t hi = int64_t(count_) - 1;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) >> 1;
        const int c = compare(keyOf(items_[mid]), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // Without duplicates the loop ends here, because lo = mid now exceeds hi; with
            // duplicates it keeps searching left to reach the first equal element.
            if (c == 0) {
                found = true;
                if (!duplicatesAllowed_)
                    lo = mid;
            }
        }
    }
    index = uint32_t(lo);
    return found;
}

bool rSortedCollection::add(rObject* element)
{
    uint32_t index = 0;
    if (search(keyOf(element), index) && !duplicatesAllowed_)
        return false;
    // With duplicates, the new element goes before the equal ones already present.
    return insertAt(element, index);
}

int32_t rSortedCollection::indexOf(const rObject* element) const
{
    uint32_t index = 0;
    if (!search(keyOf(element), index))
        return -1;
    // Equal keys may belong to other elements, so the run from the first match is scanned for this
    // very pointer.
    if (duplicatesAllowed_)
        while (index < count_ && items_[index] != element)
            ++index;
    return index < count_ ? int32_t(index) : -1;
}

const void* rStrings::keyOf(const rObject* element) const
{
    // The element itself is the key.
    return static_cast<const rString*>(element);
}

int rStrings::compare(const void* keyA, const void* keyB) const
{
    const rString* a = static_cast<const rString*>(keyA);
    const rString* b = static_cast<const rString*>(keyB);
    return a->compareNoCase(b->c_str());
}

/*
 * Keeps up to limit_ elements in one malloc'd block, of which the first count_ are in use. Inserts
 * grow the block through setLimit, which zero-fills the new slots. Every index check both asserts
 * and records erArrayIndex through check. Elements are moved with memmove and memcpy, which the
 * trivially-copyable requirement makes valid. Single inserts grow the block by delta_ elements,
 * and block inserts grow it by at least the number inserted.
 */
#pragma once
// rArray<T>: growable array of word-sized or byte elements with index checks.
// Elements are trivially copyable values (characters, numbers, pointers).
#include "robject.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T>
class rArray : public rObject {
    static_assert(std::is_trivially_copyable_v<T>, "rArray holds plain values only");

public:
    // Ten slots at first, growing ten at a time.
    rArray() : rArray(10, 10) {}
    rArray(uint32_t limit, uint32_t delta) : delta_(delta) { setLimit(limit); }
    // The copy gets the source's limit (at least 1) and its used elements; delta_ is taken from
    // the source so later growth matches it.
    rArray(const rArray& other) : rObject(other), delta_(other.delta_) { copyFrom(other); }
    rArray& operator=(const rArray& other)
    {
        if (this != &other) {
            delta_ = other.delta_;
            copyFrom(other);
        }
        return *this;
    }
    ~rArray() override { std::free(items_); }

    // Resizes the storage. 0 frees it. Elements beyond a smaller limit are
    // dropped, so the array never claims elements it has no room for.
    virtual bool setLimit(uint32_t n)
    {
        if (n == 0) {
            std::free(items_);
            items_ = nullptr;
            limit_ = 0;
            count_ = 0;
            return true;
        }
        if (n == limit_ && items_)
            return true;
        // realloc keeps the old elements, and only the slots past the old limit are zeroed:
        // growing from 10 to 20 clears slots 10..19.
        T* grown = static_cast<T*>(std::realloc(items_, size_t(n) * sizeof(T)));
        if (grown && n > limit_)
            std::memset(static_cast<void*>(grown + limit_), 0, size_t(n - limit_) * sizeof(T));
        items_ = grown;
        limit_ = grown ? n : 0;
        if (count_ > limit_)
            count_ = limit_;
        if (!grown) {
            rAssertFailed("check(items!=NULL,erInsufMemory,NULL,limit*sizeof(_T))", "rarray", __LINE__);
            check(false, erInsufMemory, nullptr, uint32_t(size_t(n) * sizeof(T)));
            return false;
        }
        return true;
    }

    // Appends an element.
    virtual bool add(T element) { return insertAt(element, count_); }

    bool insertAt(T element, uint32_t index)
    {
        if (!checkIndex(index <= count_, index, "check(index<=count,erArrayIndex,NULL,index)"))
            return false;
        // A full array grows by delta_, or by one when delta_ is 0: limit 10, delta 10 and count
        // 10 grow to limit 20.
        if (count_ >= limit_ && !growTo(limit_ + (delta_ ? delta_ : 1)))
            return false;
        std::memmove(static_cast<void*>(items_ + index + 1), items_ + index, size_t(count_ - index) * sizeof(T));
        items_[index] = element;
        ++count_;
        return true;
    }

    // Opens a gap of n elements at index and copies source into it.
    bool insert(const T* source, uint32_t index, uint32_t n)
    {
        if (!checkIndex(index <= count_, index, "check(index<=count,erArrayIndex,NULL,index)"))
            return false;
        if (n == 0)
            return true;
        // The growth is count_ + n or delta_, whichever is larger, added to the current limit:
        // count 8, limit 10, n 5 and delta 10 give want 13 and a new limit of 23.
        if (uint64_t(count_) + n > limit_) {
            const uint64_t want = uint64_t(count_) + n > delta_ ? uint64_t(count_) + n : delta_;
            // Refuses a limit whose byte size would not fit in 32 bits, recording erInsufMemory
            // instead of growing.
            if (uint64_t(limit_) + want > UINT32_MAX / sizeof(T)) {
                check(false, erInsufMemory, nullptr, UINT32_MAX);
                return false;
            }
            if (!growTo(uint32_t(limit_ + want)))
                return false;
        }
        std::memmove(static_cast<void*>(items_ + index + n), items_ + index, size_t(count_ - index) * sizeof(T));
        std::memcpy(static_cast<void*>(items_ + index), source, size_t(n) * sizeof(T));
        count_ += n;
        return true;
    }

    void removeRange(uint32_t from, uint32_t to)
    {
        // Both bounds are inclusive; a reversed range removes nothing and records no error.
        if (to < from)
            return;
        if (!checkIndex(from < count_ && to < count_, from,
                        "check( (from<count) && (to<count),erArrayIndex,NULL,from)"))
            return;
        // Shifts the elements after to down over the removed run.
        std::memmove(static_cast<void*>(items_ + from), items_ + to + 1, size_t(count_ - to - 1) * sizeof(T));
        count_ -= to - from + 1;
    }
    void remove(uint32_t index) { removeRange(index, index); }

    // Element at index; an index past the end only asserts and yields a
    // zero element instead of reading outside the storage.
    T at(uint32_t index) const
    {
        if (!R_ASSERT(index < count_) || !items_)
            return T{};
        return items_[index];
    }

    void clear()
    {
        count_ = 0;
        // Zeroes every slot up to limit_, not only the used ones, and keeps the storage.
        if (items_)
            std::memset(static_cast<void*>(items_), 0, size_t(limit_) * sizeof(T));
    }

    void sort(int (*comparison)(const void*, const void*))
    {
        // qsort hands the comparison pointers to the elements, not the element values.
        if (items_ && count_ > 1)
            std::qsort(items_, count_, sizeof(T), comparison);
    }

    uint32_t count() const { return count_; }
    uint32_t limit() const { return limit_; }
    uint32_t delta() const { return delta_; }
    T* items() const { return items_; }

protected:
    // Succeeds only when the storage now holds exactly n slots.
    bool growTo(uint32_t n) { return setLimit(n) && items_ != nullptr && limit_ == n; }

    bool checkIndex(bool condition, uint32_t index, const char* assertion)
    {
        if (!condition)
            rAssertFailed(assertion, "rarray", __LINE__);
        // Asserts on a failed condition, then records erArrayIndex with the index through check
        // and returns check's result.
        return check(condition, erArrayIndex, nullptr, index);
    }

    void copyFrom(const rArray& other)
    {
        count_ = 0;
        if (setLimit(other.limit_ ? other.limit_ : 1) && other.count_ && other.items_) {
            std::memcpy(static_cast<void*>(items_), other.items_, size_t(other.count_) * sizeof(T));
            count_ = other.count_;
        }
    }

    uint32_t limit_ = 0;
    uint32_t count_ = 0;
    uint32_t delta_ = 10;
    T* items_ = nullptr;
};

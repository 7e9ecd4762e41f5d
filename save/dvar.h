#pragma once
// dVar: one named script variable of a save; dVarList: a list of them kept
// sorted by name in byte order, names unique.
#include "rcollection.h"
#include "rstring.h"
#include "savestring.h"

#include <cstdint>

// The unsigned decimal reading of a text as a 32-bit C library's strtoul gives
// it: leading blanks and a sign allowed, 0 when there is no number, the
// largest value on overflow, a minus sign negating modulo 2^32.
uint32_t parseUnsigned32(const char* text);

// The decimal number at the start of a text as the C library's readers see
// it: leading blanks, an optional sign, then digits. The value readers
// (parseUnsigned32, the variables page's "%d") each judge it by their own
// range.
struct LeadingDecimal {
    bool digits = false;  // at least one digit follows the blanks and sign
    bool negative = false;
    bool overflow = false;   // the digits went past the cap
    uint64_t magnitude = 0;  // the number without its sign, at most the cap
};
LeadingDecimal scanLeadingDecimal(const char* text, uint64_t cap);

class dVar : public rObject {
public:
    enum Kind : uint32_t { number = 0, string = 1 };

    dVar();                   // empty, for reading
    dVar(const dVar& other);  // name, kind and text; value from the text
    dVar(const char* name, uint32_t kind, const char* valueText);
    dVar& operator=(const dVar&) = delete;

    bool load(rStream& stream) override;
    // Writes the record; refuses (erSaveTooLong) a text or name that the
    // format cannot hold.
    bool store(rStream& stream) override;

    bool isNumber() const { return kind == number; }
    // Stores the text and reads the value from it.
    void setValueText(const char* text);
    // Stores the value and prints it as the text ("%d").
    void setValue(int32_t v);

    uint32_t kind = 0;
    int32_t value = 0;
    rString valueText;
    rString name;
};

class dVarList : public rStrings {
public:
    dVarList() = default;

    // Reads a list: a count, then that many records; a later record whose name
    // is already present is dropped.
    bool load(rStream& stream) override;
    const void* keyOf(const rObject* element) const override;
    int compare(const void* keyA, const void* keyB) const override;

    dVar* at(uint32_t index) const override { return static_cast<dVar*>(rCollection::at(index)); }
    dVar* find(const char* name) const;
    // Inserts in name order; false (the caller keeps the variable) when the
    // name is taken.
    bool insert(dVar* var) { return add(var); }
    // Restores name order after a variable was renamed in place.
    void resort();
};

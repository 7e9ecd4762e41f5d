/*
 * Reads numbers out of variable text, and reads, writes and orders the save's script variables. A
 * dVar keeps its value twice, as a number and as text: setValueText parses the text with
 * parseUnsigned32 and setValue prints the number, so each setter keeps both in step, while load
 * takes both exactly as stored. dVarList reads a counted run of records and keeps them sorted by
 * name through keyOf and compare, which the base collection's add and search use; resort rebuilds
 * that order after a rename.
 */
#include "dvar.h"

#include "rstream.h"
#include "saveerrors.h"

#include <algorithm>
#include <cctype>
#include <cstring>

LeadingDecimal scanLeadingDecimal(const char* text, uint64_t cap)
{
    LeadingDecimal n;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    // The blanks skipped are space and tab through carriage return, the set isspace has in the C
    // locale.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' || *p == '-')
        n.negative = *p++ == '-';
    for (; *p >= '0' && *p <= '9'; ++p) {
        n.digits = true;
        n.magnitude = n.magnitude * 10 + (*p - '0');
        // Clamping at cap keeps the running value from wrapping, provided cap times ten plus nine
        // fits in 64 bits.
        if (n.magnitude > cap) {
            n.overflow = true;
            n.magnitude = cap;
        }
    }
    return n;
}

uint32_t parseUnsigned32(const char* text)
{
    const LeadingDecimal n = scanLeadingDecimal(text, 0xFFFFFFFFull);
    if (!n.digits)
        return 0;
    // Overflow is tested before the sign, so "-4294967296" gives 0xFFFFFFFF; "-1" gives 0u - 1,
    // also 0xFFFFFFFF; "12abc" gives 12; "abc" gives 0.
    if (n.overflow)
        return 0xFFFFFFFFu;
    const uint32_t v = uint32_t(n.magnitude);
    return n.negative ? 0u - v : v;
}

namespace {
bool writeFlagged(rObject& owner, rStream& stream, const rString& text)
{
    if (text.length() > kMaxSaveString) {
        owner.setError(erSaveTooLong, text.c_str(), text.length());
        return false;
    }
    // Each string is followed by a zero flag byte.
    return stream.writeString(text) && stream.writeU8(0);
}

// Strings of variables are kept at their own size: lists can be long.
void shrink(rString& s)
{
    // Only a buffer larger than the text plus one byte is cut down; a smaller one is left as it
    // is.
    if (s.limit() > s.length() + 1)
        s.setLimit(s.length() + 1);
}
}  // namespace

dVar::dVar() : valueText(1, 16), name(1, 16) {}

// Unlike load, the copy takes only the text and derives value from it, so a stored value that
// disagreed with its text is not carried over.
dVar::dVar(const dVar& other) : rObject(other), kind(other.kind), valueText(1, 16), name(1, 16)
{
    name.assign(other.name);
    setValueText(other.valueText.c_str());
}

dVar::dVar(const char* varName, uint32_t varKind, const char* text) : kind(varKind), valueText(1, 16), name(1, 16)
{
    name.assign(varName ? varName : "");
    setValueText(text ? text : "");
}

void dVar::setValueText(const char* text)
{
    valueText.assign(text ? text : "");
    // The value goes through int32_t, so "3000000000" stores -1294967296 and "-1" stores -1.
    value = int32_t(parseUnsigned32(valueText.c_str()));
}

void dVar::setValue(int32_t v)
{
    value = v;
    valueText.format("%d", v);
}

bool dVar::load(rStream& stream)
{
    // load keeps the stored value as read, without parsing the text.
    if (!stream.readU32(kind) || !stream.readI32(value))
        return false;
    const SaveStringRead text = readSaveString(stream, valueText);
    // When the text failed the name is not read, and it counts as failed too.
    const SaveStringRead key = text == SaveStringRead::failed ? text : readSaveString(stream, name);
    shrink(valueText);
    shrink(name);
    if (text == SaveStringRead::failed || key == SaveStringRead::failed)
        return false;
    // A variable whose name or text was cut at a NUL would be saved back
    // without its tail, or merge with another of the same visible name.
    if (text == SaveStringRead::holdsNul || key == SaveStringRead::holdsNul)
        return check(false, erSaveNulByte, name.c_str());
    return true;
}

bool dVar::store(rStream& stream)
{
    // The length check comes before any byte is written, so a refused variable writes nothing to
    // the stream.
    if (name.length() > kMaxSaveString || valueText.length() > kMaxSaveString) {
        const rString& bad = name.length() > kMaxSaveString ? name : valueText;
        setError(erSaveTooLong, bad.c_str(), bad.length());
        return false;
    }
    return stream.writeU32(kind) && stream.writeI32(value) && writeFlagged(*this, stream, valueText)
        && writeFlagged(*this, stream, name);
}

bool dVarList::load(rStream& stream)
{
    int32_t n = 0;
    // A negative count reads no records and succeeds.
    if (!stream.readI32(n))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        dVar* var = new dVar;
        if (!var->load(stream)) {
            // Only a NUL-byte error reaches the list's error record; other read failures leave it
            // untouched. Variables read before the failure stay in the list.
            if (var->errorCode() == erSaveNulByte)
                setError(erSaveNulByte, var->errorDetail());
            delete var;
            return false;
        }
        if (!add(var))
            delete var;  // the name is present: the first one stays
    }
    return true;
}

const void* dVarList::keyOf(const rObject* element) const
{
    return &static_cast<const dVar*>(element)->name;
}

int dVarList::compare(const void* keyA, const void* keyB) const
{
    // add, search and find all go through this comparison, so a lookup name must match in every
    // byte.
    return static_cast<const rString*>(keyA)->compare(static_cast<const rString*>(keyB)->c_str());
}

dVar* dVarList::find(const char* varName) const
{
    const rString key(varName ? varName : "");
    uint32_t index = 0;
    return search(&key, index) ? at(index) : nullptr;
}

void dVarList::resort()
{
    // stable_sort keeps variables with equal names in their current relative order; items_ and
    // count_ are the collection's own storage, sorted in place.
    std::stable_sort(items_, items_ + count_, [](const rObject* a, const rObject* b) {
        return static_cast<const dVar*>(a)->name.compare(static_cast<const dVar*>(b)->name.c_str()) < 0;
    });
}

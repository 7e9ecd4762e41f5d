/*
 * Reads and writes one character record as a fixed sequence of fields. The record holds a marker,
 * money, the name, the attributes, level and experience values, a second copy of money, the
 * skills, and byte arrays for skill marks, traits and abilities, with opaque words carried through
 * unchanged. load and store walk the same order, so a field added to one must be added at the same
 * place in the other. Both stop at the first failed read or write.
 */
#include "dpers.h"

#include "dvar.h"
#include "rstream.h"
#include "saveerrors.h"

const char dPers::kMarker[8] = "extmrob";

namespace {
// A record is read only when its texts are whole: a name cut at a NUL must
// never pass for the name it starts with.
bool readFlagged(rStream& s, rString& text)
{
    return readSaveString(s, text) == SaveStringRead::ok;
}

// The first failed read stops the loop: earlier values are filled and the rest are left as they
// were.
bool readU32s(rStream& s, uint32_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!s.readU32(values[i]))
            return false;
    return true;
}

bool readI32s(rStream& s, int32_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!s.readI32(values[i]))
            return false;
    return true;
}

bool writeU32s(rStream& s, const uint32_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!s.writeU32(values[i]))
            return false;
    return true;
}

bool writeI32s(rStream& s, const int32_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!s.writeI32(values[i]))
            return false;
    return true;
}
}  // namespace

dPers::dPers() = default;

bool dPers::load(rStream& s)
{
    // The marker is read into name and then overwritten by the character's name. Its text is not
    // compared with kMarker, so any whole string in that position is accepted.
    return readFlagged(s, name)                                                                  // the marker
        && s.readU32(opaque1) && s.readI32(money) && s.readU32(opaque2) && readFlagged(s, name)  // the character's name
        && readI32s(s, attributes, attributeCount) && s.readU32(opaque3) && s.readU32(opaque4) && s.readI32(level)
        && s.readI32(experience) && s.readI32(nextLevelExperience) && s.readI32(skillPoints) && s.readU32(opaque5)
        && s.readI32(abilityPoints) && s.readU32(opaque6) && s.readU32(opaque7) && s.readU32(opaque8)
        && s.readI32(moneyCopy) && s.readU32(opaque9) && s.readU32(opaque10) && readI32s(s, skills, kSkills)
        && readU32s(s, opaqueTable, kSkills) && s.read(skillMarks, kSkills) && s.read(traits, kTraits)
        && s.read(abilities, kAbilities);
}

bool dPers::store(rStream& s)
{
    // The length is checked before anything is written, so a name that is too long leaves the
    // stream untouched.
    if (name.length() > kMaxSaveString) {
        setError(erSaveTooLong, name.c_str(), name.length());
        return false;
    }
    // moneyCopy is rewritten from money on every store, so changing money alone is enough and a
    // differing loaded copy never survives a save.
    moneyCopy = money;
    // The chain short-circuits: the first failing write stops the rest and leaves a partial record
    // in the stream.
    return s.writeString(kMarker) && s.writeU8(0) && s.writeU32(opaque1) && s.writeI32(money) && s.writeU32(opaque2)
        && s.writeString(name) && s.writeU8(0) && writeI32s(s, attributes, attributeCount) && s.writeU32(opaque3)
        && s.writeU32(opaque4) && s.writeI32(level) && s.writeI32(experience) && s.writeI32(nextLevelExperience)
        && s.writeI32(skillPoints) && s.writeU32(opaque5) && s.writeI32(abilityPoints) && s.writeU32(opaque6)
        && s.writeU32(opaque7) && s.writeU32(opaque8) && s.writeI32(moneyCopy) && s.writeU32(opaque9)
        && s.writeU32(opaque10) && writeI32s(s, skills, kSkills) && writeU32s(s, opaqueTable, kSkills)
        && s.write(skillMarks, kSkills) && s.write(traits, kTraits) && s.write(abilities, kAbilities);
}

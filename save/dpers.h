#pragma once
// dPers: one character of the party, the in-memory form of a character record
// ("extmrob" marker, money, name, attributes, skills, traits, abilities and
// the fields the editor carries without interpreting them).
#include "rstring.h"

#include <cstdint>

class dPers : public rObject {
public:
    enum Attribute { strength, agility, perception, intelligence, impressiveness, health, attributeCount };
    static constexpr int kSkills = 10;
    static constexpr int kTraits = 10;
    static constexpr int kAbilities = 39;
    // A record is this many bytes plus the length of the name.
    static constexpr uint32_t kFixedSize = 248;
    static const char kMarker[8];  // "extmrob"

    dPers();
    dPers(const dPers&) = delete;
    dPers& operator=(const dPers&) = delete;

    // Reads a record; the marker string is read into the name first and then
    // replaced by the character's name.
    bool load(rStream& stream) override;
    // Writes the record with every flag byte 00, the money copy equal to the
    // money; refuses (erSaveTooLong) a name the format cannot hold.
    bool store(rStream& stream) override;

    uint32_t recordSize() const { return kFixedSize + name.length(); }

    rString name;
    int32_t money = 0;
    int32_t attributes[attributeCount] = {};
    int32_t level = 0;
    int32_t experience = 0;
    int32_t nextLevelExperience = 0;
    int32_t skillPoints = 0;
    int32_t abilityPoints = 0;
    int32_t skills[kSkills] = {};
    uint8_t skillMarks[kSkills] = {};
    uint8_t traits[kTraits] = {};
    uint8_t abilities[kAbilities] = {};
    uint32_t opaque1 = 0, opaque2 = 0, opaque3 = 0, opaque4 = 0, opaque5 = 0, opaque6 = 0, opaque7 = 0, opaque8 = 0;
    int32_t moneyCopy = 0;
    uint32_t opaque9 = 0, opaque10 = 0;
    uint32_t opaqueTable[kSkills] = {};
};

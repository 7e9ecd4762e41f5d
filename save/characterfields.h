#pragma once
// Every editable field of a character as one table: the number fields
// (money, level, experience, points, attributes, skills) and the flags
// (traits, abilities), each with the key the command-line tool names it by.
// The character sheet and the tool both read and write characters through
// this table, so that both apply the same rules.
#include "dpers.h"

#include <cstdint>

enum CharacterField : int {
    cfMoney,
    cfLevel,
    cfExperience,
    cfNextLevelExperience,
    cfSkillPoints,
    cfAbilityPoints,
    cfFirstAttribute,                                              // in dPers::Attribute order
    cfFirstSkill = cfFirstAttribute + int(dPers::attributeCount),  // skill 0 ... 9
    cfFirstTrait = cfFirstSkill + dPers::kSkills,                  // trait 0 ... 9
    cfFirstAbility = cfFirstTrait + dPers::kTraits,                // ability 0 ... 38
    cfCount = cfFirstAbility + dPers::kAbilities,
};

inline constexpr int attributeField(dPers::Attribute attribute)
{
    return int(cfFirstAttribute) + int(attribute);
}
inline constexpr int skillField(int skill)
{
    return cfFirstSkill + skill;
}
inline constexpr int traitField(int trait)
{
    return cfFirstTrait + trait;
}
inline constexpr int abilityField(int ability)
{
    return cfFirstAbility + ability;
}

// Flags (traits, abilities) hold 0 or 1; the other fields are 32-bit numbers
// shown and entered as unsigned decimals.
bool isCharacterFlag(int field);
// "money", "strength", "skill3", "trait0", "ability38" ...
const char* characterFieldKey(int field);
// The field of a key (exact spelling, no leading zeros), or -1.
int findCharacterField(const char* key);

// The field's 32 bits as an unsigned number (a flag as 0 or 1).
uint32_t characterFieldValue(const dPers& pers, int field);
// Stores value; false, and nothing changed, for a flag above 1 or a field
// outside the table.
bool setCharacterFieldValue(dPers& pers, int field, uint32_t value);

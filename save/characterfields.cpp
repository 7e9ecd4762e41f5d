/*
 * Maps every CharacterField index to a text key and to the dPers member that holds it, so that
 * lookup by key, reading and writing all go through one table. The keys are built once, on first
 * use, into an array that is never freed. numberOf resolves the named fields, attributes and
 * skills to 32-bit members, and flagOf resolves traits and abilities to byte members. The public
 * functions use whichever of the two returns a member, and treat anything else as outside the
 * table.
 */
#include "characterfields.h"

#include <string>

namespace {
// The index of each key is its field, so entries must follow the enum's order.
const char* const kNamedKeys[cfFirstSkill] = {
    "money",
    "level",
    "experience",
    "nextLevelExperience",
    "skillPoints",
    "abilityPoints",
    // dPers::Attribute order
    "strength",
    "agility",
    "perception",
    "intelligence",
    "impressiveness",
    "health",
};

// The keys of the numbered fields, "skill0" ... "ability38", built once.
const std::string* numberedKeys()
{
    // The static initializer runs the lambda only once. std::to_string gives no leading zeros, so
    // skillField(3) gets "skill3" and "skill03" matches no field.
    static const auto* keys = [] {
        auto* all = new std::string[cfCount];
        for (int i = 0; i < cfFirstSkill; ++i)
            all[i] = kNamedKeys[i];
        for (int k = 0; k < dPers::kSkills; ++k)
            all[skillField(k)] = "skill" + std::to_string(k);
        for (int t = 0; t < dPers::kTraits; ++t)
            all[traitField(t)] = "trait" + std::to_string(t);
        for (int a = 0; a < dPers::kAbilities; ++a)
            all[abilityField(a)] = "ability" + std::to_string(a);
        return all;
    }();
    return keys;
}

// Null for flags and for fields outside the table, which is how callers tell the two kinds of
// field apart.
int32_t* numberOf(dPers& pers, int field)
{
    switch (field) {
    case cfMoney: return &pers.money;
    case cfLevel: return &pers.level;
    case cfExperience: return &pers.experience;
    case cfNextLevelExperience: return &pers.nextLevelExperience;
    case cfSkillPoints: return &pers.skillPoints;
    case cfAbilityPoints: return &pers.abilityPoints;
    default: break;
    }
    if (field >= cfFirstAttribute && field < cfFirstSkill)
        return &pers.attributes[field - cfFirstAttribute];
    if (field >= cfFirstSkill && field < cfFirstTrait)
        return &pers.skills[field - cfFirstSkill];
    return nullptr;
}

// Null for every number field and for any index outside the traits and abilities, negative ones
// included.
uint8_t* flagOf(dPers& pers, int field)
{
    if (field >= cfFirstTrait && field < cfFirstAbility)
        return &pers.traits[field - cfFirstTrait];
    if (field >= cfFirstAbility && field < cfCount)
        return &pers.abilities[field - cfFirstAbility];
    return nullptr;
}
}  // namespace

bool isCharacterFlag(int field)
{
    return field >= cfFirstTrait && field < cfCount;
}

const char* characterFieldKey(int field)
{
    // An index out of range gives an empty string rather than null, so the result can always be
    // printed.
    return field >= 0 && field < cfCount ? numberedKeys()[field].c_str() : "";
}

int findCharacterField(const char* key)
{
    if (!key)
        return -1;
    // A linear, case-sensitive scan of all cfCount keys.
    for (int field = 0; field < cfCount; ++field)
        if (numberedKeys()[field] == key)
            return field;
    return -1;
}

uint32_t characterFieldValue(const dPers& pers, int field)
{
    // The cast only lets the shared lookups be reused; nothing is written through it.
    auto& mutablePers = const_cast<dPers&>(pers);
    if (const int32_t* number = numberOf(mutablePers, field))
        return uint32_t(*number);
    if (const uint8_t* flag = flagOf(mutablePers, field))
        return *flag;
    return 0;
}

bool setCharacterFieldValue(dPers& pers, int field, uint32_t value)
{
    if (int32_t* number = numberOf(pers, field)) {
        *number = int32_t(value);  // the same 32 bits, signed as the model keeps them
        return true;
    }
    uint8_t* flag = flagOf(pers, field);
    // Flags take only 0 or 1: a value of 2, or a field outside the table, returns false and leaves
    // the character unchanged.
    if (!flag || value > 1)
        return false;
    *flag = uint8_t(value);
    return true;
}

#pragma once
// The effective values a character sheet shows beside the stored ones: the
// attributes raised by traits, and each skill's effectiveness from the skill
// value, the attributes, the skill mark, abilities and traits. All arithmetic
// is unsigned 32-bit and wraps, as the game computes it.
#include "dpers.h"

#include <cstdint>

struct dEffective {
    uint32_t strength = 0;
    uint32_t impressiveness = 0;
    uint32_t health = 0;
    uint32_t skills[dPers::kSkills] = {};
};

// Indexes of the traits and abilities that enter the computation.
namespace dTrait {
enum : int { thief = 1, doctor = 2, gunsmith = 3, bull = 4, kamikaze = 5, authority = 6, oneArmed = 9 };
}
namespace dAbility {
enum : int { tinkerer = 7, surgeon = 13, huckster = 18 };
}
// Skill indexes, in the order of the character record.
namespace dSkill {
enum : int {
    pistols,
    heavyWeapons,
    imperialWeapons,
    throwing,
    melee,
    scouting,
    repair,
    medicine,
    sleightOfHand,
    trade
};
}

dEffective computeEffective(const dPers& pers);

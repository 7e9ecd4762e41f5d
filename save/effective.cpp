/*
 * Computes a character's effective attributes and skills from the stored record, in fixed stages:
 * trait bonuses to three attributes, the stored skill values, attribute-based bonuses, a flat
 * bonus per marked skill, ability bonuses, then trait adjustments.
 */
#include "effective.h"

dEffective computeEffective(const dPers& p)
{
    auto attr = [&](int a) { return uint32_t(p.attributes[a]); };
    auto has = [](uint8_t flag) { return flag != 0; };

    dEffective e;
    e.strength = attr(dPers::strength) + (has(p.traits[dTrait::kamikaze]) ? 1u : 0u);
    e.impressiveness = attr(dPers::impressiveness) + (has(p.traits[dTrait::authority]) ? 1u : 0u);
    e.health = attr(dPers::health) + (has(p.traits[dTrait::bull]) ? 1u : 0u);

    const uint32_t A = attr(dPers::agility), P = attr(dPers::perception), I = attr(dPers::intelligence);
    // Strength and impressiveness enter the skill formulas already raised by their traits, so
    // authority also lifts trade by 4.
    const uint32_t S = e.strength, M = e.impressiveness;
    uint32_t* sk = e.skills;
    for (int k = 0; k < dPers::kSkills; ++k)
        sk[k] = uint32_t(p.skills[k]);

    using namespace dSkill;
    sk[pistols] += 4 * A;
    sk[heavyWeapons] += 2 * A + S;
    sk[imperialWeapons] += 4 * A;
    sk[throwing] += 4 * A;
    sk[melee] += 2 * (A + S);
    sk[scouting] += 2 * (P + A);
    sk[repair] += 2 * (I + P);
    sk[medicine] += 3 * I + P;
    sk[sleightOfHand] += 2 * (A + P);
    sk[trade] += 4 * M;

    // Example: a marked melee skill stored as 10, with agility 5 and strength 4 raised to 5 by
    // kamikaze, gives 10 + 2 * (5 + 5) + 20 = 50.
    for (int k = 0; k < dPers::kSkills; ++k)
        if (has(p.skillMarks[k]))
            sk[k] += 20;

    if (has(p.abilities[dAbility::tinkerer]))
        sk[repair] += 10;
    if (has(p.abilities[dAbility::surgeon]))
        sk[medicine] += 10;
    if (has(p.abilities[dAbility::huckster]))
        sk[trade] += 10;

    if (has(p.traits[dTrait::thief])) {
        sk[scouting] += 5;
        sk[sleightOfHand] += 5;
        // A subtraction below zero wraps: medicine at 3 with nothing else added becomes 4294967294
        // under thief.
        sk[medicine] -= 5;
        sk[repair] -= 5;
    }
    if (has(p.traits[dTrait::doctor])) {
        sk[scouting] -= 5;
        sk[sleightOfHand] -= 5;
        sk[medicine] += 10;
    }
    if (has(p.traits[dTrait::gunsmith])) {
        sk[scouting] -= 5;
        sk[sleightOfHand] -= 5;
        sk[repair] += 10;
    }
    if (has(p.traits[dTrait::authority])) {
        sk[scouting] -= 10;
        sk[repair] -= 10;
        sk[medicine] -= 10;
    }
    if (has(p.traits[dTrait::oneArmed])) {
        sk[pistols] += 5;
        sk[heavyWeapons] -= 10;
        sk[throwing] += 5;
    }
    return e;
}

/*
 * Checks computeEffective against hand-worked formulas. A base character gives the expected values
 * directly. Each modifier is then applied to a fresh copy of that base, and only the difference
 * from the unmodified result is compared. A last case checks that results wrap as unsigned 32-bit
 * values.
 */
#include "effective.h"

#include <gtest/gtest.h>

namespace {

// A character with every attribute and skill set to distinct small values, so
// that a wrong attribute in a formula changes the result.
void baseCharacter(dPers& p)
{
    p.attributes[dPers::strength] = 3;
    p.attributes[dPers::agility] = 5;
    p.attributes[dPers::perception] = 7;
    p.attributes[dPers::intelligence] = 11;
    p.attributes[dPers::impressiveness] = 13;
    p.attributes[dPers::health] = 17;
    // Skills are 100, 200, … 1000, so the attribute terms of each formula show up below the
    // hundreds.
    for (int k = 0; k < dPers::kSkills; ++k)
        p.skills[k] = 100 * (k + 1);
}

TEST(EffectiveValues, BaseFormulas)
{
    dPers p;
    baseCharacter(p);
    const dEffective e = computeEffective(p);
    EXPECT_EQ(e.strength, 3u);
    EXPECT_EQ(e.impressiveness, 13u);
    EXPECT_EQ(e.health, 17u);
    // Worked example: skill 1 is 200 + 2 * agility (5) + strength (3) = 213.
    const uint32_t expected[10] = {
        100 + 4 * 5,       200 + 2 * 5 + 3,    300 + 4 * 5,      400 + 4 * 5,       500 + 2 * (5 + 3),
        600 + 2 * (7 + 5), 700 + 2 * (11 + 7), 800 + 3 * 11 + 7, 900 + 2 * (5 + 7), 1000 + 4 * 13,
    };
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(e.skills[k], expected[k]) << "skill " << k;
}

// apply sets one trait, ability or mark, and the ints are the expected changes against the base
// character's results.
struct Modifier {
    const char* what;
    void (*apply)(dPers&);
    int strength, impressiveness, health;
    int skills[10];  // change against the base character
};

const Modifier kModifiers[] = {
    {"kamikaze", [](dPers& p) { p.traits[dTrait::kamikaze] = 1; }, 1, 0, 0, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0}},
    {"authority", [](dPers& p) { p.traits[dTrait::authority] = 1; }, 0, 1, 0, {0, 0, 0, 0, 0, -10, -10, -10, 0, 4}},
    {"bull", [](dPers& p) { p.traits[dTrait::bull] = 1; }, 0, 0, 1, {}},
    {"thief", [](dPers& p) { p.traits[dTrait::thief] = 1; }, 0, 0, 0, {0, 0, 0, 0, 0, 5, -5, -5, 5, 0}},
    {"doctor", [](dPers& p) { p.traits[dTrait::doctor] = 1; }, 0, 0, 0, {0, 0, 0, 0, 0, -5, 0, 10, -5, 0}},
    {"gunsmith", [](dPers& p) { p.traits[dTrait::gunsmith] = 1; }, 0, 0, 0, {0, 0, 0, 0, 0, -5, 10, 0, -5, 0}},
    {"one-armed", [](dPers& p) { p.traits[dTrait::oneArmed] = 1; }, 0, 0, 0, {5, -10, 0, 5, 0, 0, 0, 0, 0, 0}},
    {"owl and others count for nothing",
     [](dPers& p) {
         // These trait and ability indexes are expected to change nothing at all.
         p.traits[0] = p.traits[7] = p.traits[8] = 1;
         p.abilities[0] = p.abilities[38] = 1;
     },
     0,
     0,
     0,
     {}},
    {"tinkerer", [](dPers& p) { p.abilities[dAbility::tinkerer] = 1; }, 0, 0, 0, {0, 0, 0, 0, 0, 0, 10, 0, 0, 0}},
    {"surgeon", [](dPers& p) { p.abilities[dAbility::surgeon] = 1; }, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 10, 0, 0}},
    {"huckster", [](dPers& p) { p.abilities[dAbility::huckster] = 1; }, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 10}},
    {"marked skills",
     [](dPers& p) { p.skillMarks[0] = p.skillMarks[9] = 1; },
     0,
     0,
     0,
     {20, 0, 0, 0, 0, 0, 0, 0, 0, 20}},
};

TEST(EffectiveValues, TraitsAbilitiesAndMarks)
{
    dPers base;
    baseCharacter(base);
    const dEffective before = computeEffective(base);
    for (const Modifier& m : kModifiers) {
        // Each modifier starts from a new base character, so no modifier's change carries into the
        // next.
        dPers p;
        baseCharacter(p);
        m.apply(p);
        const dEffective e = computeEffective(p);
        // The subtraction is done unsigned and then cast to int, so a drop of ten, like
        // authority's, reads as -10.
        EXPECT_EQ(int(e.strength - before.strength), m.strength) << m.what;
        EXPECT_EQ(int(e.impressiveness - before.impressiveness), m.impressiveness) << m.what;
        EXPECT_EQ(int(e.health - before.health), m.health) << m.what;
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(int(e.skills[k] - before.skills[k]), m.skills[k]) << m.what << ", skill " << k;
    }
}

TEST(EffectiveValues, WrapAsUnsigned32Bit)
{
    dPers p;
    p.attributes[dPers::strength] = -1;  // stored as 0xFFFFFFFF
    p.traits[dTrait::kamikaze] = 1;
    p.traits[dTrait::authority] = 1;  // scouting 0 - 10 wraps
    const dEffective e = computeEffective(p);
    EXPECT_EQ(e.strength, 0u);
    // 0 - 10 in 32-bit unsigned arithmetic is 0xFFFFFFF6.
    EXPECT_EQ(e.skills[dSkill::scouting], 0xFFFFFFF6u);
}

}  // namespace

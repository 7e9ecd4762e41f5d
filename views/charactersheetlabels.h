#pragma once
// What the character sheet shows, as tables: the labels of its fields and
// which character field (characterfields.h) each one edits, in the order the
// sheet lays them out.
#include "characterfields.h"
#include "dpers.h"

#include <QString>

struct PersNumberField {
    const char* label;
    bool steppable;  // spin buttons 0 ... 32767
    int field;       // CharacterField
};

// "Общие параметры", top to bottom.
enum PersGeneral {
    persMoney,
    persLevel,
    persExperience,
    persNextLevel,
    persSkillPoints,
    persAbilityPoints,
    persGeneralCount
};
extern const PersNumberField kPersGeneral[persGeneralCount];

struct PersAttributeRow {
    const char* label;
    dPers::Attribute attribute;
    bool showsEffective;  // an effective value beside it
};
// "Атрибуты", top to bottom.
extern const PersAttributeRow kPersAttributes[dPers::attributeCount];

// "Навыки (развитие/эффективность)", "Особенности", "Умения": labels by index.
extern const char* const kPersSkills[dPers::kSkills];
extern const char* const kPersTraits[dPers::kTraits];
extern const char* const kPersAbilities[dPers::kAbilities];

// The sheet's label of a character field ("Деньги", "Сила", "Хакер" ...).
QString characterFieldLabel(int field);

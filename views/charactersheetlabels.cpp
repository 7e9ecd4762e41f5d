/*
 * Holds the translatable label tables of the character sheet and maps a character field number to
 * its display label. QT_TRANSLATE_NOOP only marks strings for extraction; the text is translated
 * when read. General rows are translated in the "CCharacterSheet" context, the rest through
 * gameTerm in "GameTerms". Skills, traits and abilities are found by position, so their order must
 * follow field numbering from cfFirstSkill, cfFirstTrait and cfFirstAbility. The character sheet
 * builds its rows from these same tables, so a label and the field it edits stay paired.
 */
#include "charactersheetlabels.h"

#include "language.h"

#include <QCoreApplication>

// Each entry is a label, whether the number field is steppable, and the field it edits; entry
// order is row order on the sheet.
const PersNumberField kPersGeneral[persGeneralCount] = {
    {QT_TRANSLATE_NOOP("CCharacterSheet", "Деньги"), false, cfMoney},
    {QT_TRANSLATE_NOOP("CCharacterSheet", "Уровень"), true, cfLevel},
    {QT_TRANSLATE_NOOP("CCharacterSheet", "Опыт"), false, cfExperience},
    {QT_TRANSLATE_NOOP("CCharacterSheet", "До след."), false, cfNextLevelExperience},
    {QT_TRANSLATE_NOOP("CCharacterSheet", "Очки навыков"), true, cfSkillPoints},
    {QT_TRANSLATE_NOOP("CCharacterSheet", "Очки умений"), true, cfAbilityPoints},
};

// Row order on the sheet. The last member adds an effective-value box, and the sheet files any
// flagged attribute other than strength and health as impressiveness, so only those three may be
// true.
const PersAttributeRow kPersAttributes[dPers::attributeCount] = {
    {QT_TRANSLATE_NOOP("GameTerms", "Сила"), dPers::strength, true},
    {QT_TRANSLATE_NOOP("GameTerms", "Ловкость"), dPers::agility, false},
    {QT_TRANSLATE_NOOP("GameTerms", "Здоровье"), dPers::health, true},
    {QT_TRANSLATE_NOOP("GameTerms", "Восприятие"), dPers::perception, false},
    {QT_TRANSLATE_NOOP("GameTerms", "Интеллект"), dPers::intelligence, false},
    {QT_TRANSLATE_NOOP("GameTerms", "Внушительность"), dPers::impressiveness, true},
};

// Entry k labels skill k, that is field cfFirstSkill + k, and is also the skill's row.
const char* const kPersSkills[dPers::kSkills] = {
    QT_TRANSLATE_NOOP("GameTerms", "Пистолеты и дробовики"),
    QT_TRANSLATE_NOOP("GameTerms", "Тяжёлое оружие"),
    QT_TRANSLATE_NOOP("GameTerms", "Имперское оружие"),
    QT_TRANSLATE_NOOP("GameTerms", "Метательное оружие"),
    QT_TRANSLATE_NOOP("GameTerms", "Рукопашный бой"),
    QT_TRANSLATE_NOOP("GameTerms", "Разведка"),
    QT_TRANSLATE_NOOP("GameTerms", "Ремонт"),
    QT_TRANSLATE_NOOP("GameTerms", "Медицина"),
    QT_TRANSLATE_NOOP("GameTerms", "Ловкость рук"),
    QT_TRANSLATE_NOOP("GameTerms", "Торговля"),
};

// Entry i labels trait i, field cfFirstTrait + i; the sheet shows one check box per entry in this
// order.
const char* const kPersTraits[dPers::kTraits] = {
    QT_TRANSLATE_NOOP("GameTerms", "Сова"),
    QT_TRANSLATE_NOOP("GameTerms", "Вор"),
    QT_TRANSLATE_NOOP("GameTerms", "Доктор"),
    QT_TRANSLATE_NOOP("GameTerms", "Оружейник"),
    QT_TRANSLATE_NOOP("GameTerms", "Бык"),
    QT_TRANSLATE_NOOP("GameTerms", "Камикадзе"),
    QT_TRANSLATE_NOOP("GameTerms", "Авторитет"),
    QT_TRANSLATE_NOOP("GameTerms", "Сильный удар"),
    QT_TRANSLATE_NOOP("GameTerms", "Одиночный выстрел"),
    QT_TRANSLATE_NOOP("GameTerms", "Однорукий"),
};

// Entry i labels ability i, field cfFirstAbility + i; the sheet lays them out column by column in
// this order.
const char* const kPersAbilities[dPers::kAbilities] = {
    QT_TRANSLATE_NOOP("GameTerms", "Железный кулак"),
    QT_TRANSLATE_NOOP("GameTerms", "Против лома нет приема"),
    QT_TRANSLATE_NOOP("GameTerms", "Острое лезвие"),
    QT_TRANSLATE_NOOP("GameTerms", "Бешеный Бык"),
    QT_TRANSLATE_NOOP("GameTerms", "Мясник"),
    QT_TRANSLATE_NOOP("GameTerms", "Лучший друг"),
    QT_TRANSLATE_NOOP("GameTerms", "В тылу врага"),
    QT_TRANSLATE_NOOP("GameTerms", "Кулибин"),
    QT_TRANSLATE_NOOP("GameTerms", "Хакер"),
    QT_TRANSLATE_NOOP("GameTerms", "Старший брат"),
    QT_TRANSLATE_NOOP("GameTerms", "Ботаник"),
    QT_TRANSLATE_NOOP("GameTerms", "Молотов"),
    QT_TRANSLATE_NOOP("GameTerms", "Ниндзя"),
    QT_TRANSLATE_NOOP("GameTerms", "Хирург"),
    QT_TRANSLATE_NOOP("GameTerms", "Крыса"),
    QT_TRANSLATE_NOOP("GameTerms", "Не пойман - не вор"),
    QT_TRANSLATE_NOOP("GameTerms", "Туземец"),
    QT_TRANSLATE_NOOP("GameTerms", "Охотник"),
    QT_TRANSLATE_NOOP("GameTerms", "Барыга"),
    QT_TRANSLATE_NOOP("GameTerms", "Человек-невидимка"),
    QT_TRANSLATE_NOOP("GameTerms", "Орлиный глаз"),
    QT_TRANSLATE_NOOP("GameTerms", "Один в поле - воин"),
    QT_TRANSLATE_NOOP("GameTerms", "Один за всех, и все за одного"),
    QT_TRANSLATE_NOOP("GameTerms", "Броненосец"),
    QT_TRANSLATE_NOOP("GameTerms", "Полный Пэ"),
    QT_TRANSLATE_NOOP("GameTerms", "Убить Билла"),
    QT_TRANSLATE_NOOP("GameTerms", "Огненный шквал"),
    QT_TRANSLATE_NOOP("GameTerms", "Черная метка"),
    QT_TRANSLATE_NOOP("GameTerms", "Счастливый билет"),
    QT_TRANSLATE_NOOP("GameTerms", "Анти-хрюша"),
    QT_TRANSLATE_NOOP("GameTerms", "Атас"),
    QT_TRANSLATE_NOOP("GameTerms", "Пулеметчик Ганс"),
    QT_TRANSLATE_NOOP("GameTerms", "Терминатор"),
    QT_TRANSLATE_NOOP("GameTerms", "Подарок"),
    QT_TRANSLATE_NOOP("GameTerms", "Снайпер"),
    QT_TRANSLATE_NOOP("GameTerms", "Прицельная очередь"),
    QT_TRANSLATE_NOOP("GameTerms", "Козырь"),
    QT_TRANSLATE_NOOP("GameTerms", "Тузик"),
    QT_TRANSLATE_NOOP("GameTerms", "Шило"),
};

// General rows and attributes are found by comparing fields, since their fields are not
// contiguous. The last three kinds are found by range, so field cfFirstTrait + 2 gives
// kPersTraits[2]. This needs each range between consecutive cf constants to hold exactly as many
// fields as its table has entries.
QString characterFieldLabel(int field)
{
    for (const PersNumberField& general : kPersGeneral)
        if (general.field == field)
            return QCoreApplication::translate("CCharacterSheet", general.label);
    for (const PersAttributeRow& row : kPersAttributes)
        if (attributeField(row.attribute) == field)
            return gameTerm(row.label);
    if (field >= cfFirstSkill && field < cfFirstTrait)
        return gameTerm(kPersSkills[field - cfFirstSkill]);
    if (field >= cfFirstTrait && field < cfFirstAbility)
        return gameTerm(kPersTraits[field - cfFirstTrait]);
    if (field >= cfFirstAbility && field < cfCount)
        return gameTerm(kPersAbilities[field - cfFirstAbility]);
    // A field in none of the tables shows its raw key, read as Latin-1.
    return QString::fromLatin1(characterFieldKey(field));
}

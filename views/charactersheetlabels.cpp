#include "charactersheetlabels.h"

const PersNumberField kPersGeneral[persGeneralCount] = {
    {"Деньги", false, cfMoney},
    {"Уровень", true, cfLevel},
    {"Опыт", false, cfExperience},
    {"До след.", false, cfNextLevelExperience},
    {"Очки навыков", true, cfSkillPoints},
    {"Очки умений", true, cfAbilityPoints},
};

const PersAttributeRow kPersAttributes[dPers::attributeCount] = {
    {"Сила", dPers::strength, true},
    {"Ловкость", dPers::agility, false},
    {"Здоровье", dPers::health, true},
    {"Восприятие", dPers::perception, false},
    {"Интеллект", dPers::intelligence, false},
    {"Внушительность", dPers::impressiveness, true},
};

const char* const kPersSkills[dPers::kSkills] = {
    "Пистолеты и дробовики", "Тяжёлое оружие", "Имперское оружие", "Метательное оружие", "Рукопашный бой",
    "Разведка", "Ремонт", "Медицина", "Ловкость рук", "Торговля",
};

const char* const kPersTraits[dPers::kTraits] = {
    "Сова", "Вор", "Доктор", "Оружейник", "Бык", "Камикадзе", "Авторитет", "Сильный удар", "Одиночный выстрел",
    "Однорукий",
};

const char* const kPersAbilities[dPers::kAbilities] = {
    "Железный кулак", "Против лома нет приема", "Острое лезвие", "Бешеный Бык", "Мясник", "Лучший друг",
    "В тылу врага", "Кулибин", "Хакер", "Старший брат", "Ботаник", "Молотов", "Ниндзя", "Хирург", "Крыса",
    "Не пойман - не вор", "Туземец", "Охотник", "Барыга", "Человек-невидимка", "Орлиный глаз",
    "Один в поле - воин", "Один за всех, и все за одного", "Броненосец", "Полный Пэ", "Убить Билла",
    "Огненный шквал", "Черная метка", "Счастливый билет", "Анти-хрюша", "Атас", "Пулеметчик Ганс", "Терминатор",
    "Подарок", "Снайпер", "Прицельная очередь", "Козырь", "Тузик", "Шило",
};

QString characterFieldLabel(int field)
{
    for (const PersNumberField& general : kPersGeneral)
        if (general.field == field)
            return QString::fromUtf8(general.label);
    for (const PersAttributeRow& row : kPersAttributes)
        if (attributeField(row.attribute) == field)
            return QString::fromUtf8(row.label);
    if (field >= cfFirstSkill && field < cfFirstTrait)
        return QString::fromUtf8(kPersSkills[field - cfFirstSkill]);
    if (field >= cfFirstTrait && field < cfFirstAbility)
        return QString::fromUtf8(kPersTraits[field - cfFirstTrait]);
    if (field >= cfFirstAbility && field < cfCount)
        return QString::fromUtf8(kPersAbilities[field - cfFirstAbility]);
    return QString::fromLatin1(characterFieldKey(field));
}

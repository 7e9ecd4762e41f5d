/*
 * Tables that turn the character sheet into data: each row gives a label and how to reach its
 * value in a dPers. The general rows carry an accessor lambda that returns a reference into the
 * character, so one loop can bind every edit to its live field. The attribute rows name the model
 * slot and whether an effective value is shown beside it. The label arrays are indexed in model
 * order.
 */
#include "persfields.h"

// Row order is grid order on the sheet; steppable is passed straight to the number edit of that
// row.
const PersNumberField kPersGeneral[persGeneralCount] = {
    {"Деньги", false, [](dPers& p) -> int32_t& { return p.money; }},
    {"Уровень", true, [](dPers& p) -> int32_t& { return p.level; }},
    {"Опыт", false, [](dPers& p) -> int32_t& { return p.experience; }},
    {"До след.", false, [](dPers& p) -> int32_t& { return p.nextLevelExperience; }},
    {"Очки навыков", true, [](dPers& p) -> int32_t& { return p.skillPoints; }},
    {"Очки умений", true, [](dPers& p) -> int32_t& { return p.abilityPoints; }},
};

// Position gives the grid row, but the attribute member picks the model slot, so rows may be
// reordered freely. The view has an effective-value display only for strength, health and
// impressiveness.
const PersAttributeRow kPersAttributes[dPers::attributeCount] = {
    {"Сила", dPers::strength, true},
    {"Ловкость", dPers::agility, false},
    {"Здоровье", dPers::health, true},
    {"Восприятие", dPers::perception, false},
    {"Интеллект", dPers::intelligence, false},
    {"Внушительность", dPers::impressiveness, true},
};

// Label k belongs to pers.skills[k] and pers.skillMarks[k].
const char* const kPersSkills[dPers::kSkills] = {
    "Пистолеты и дробовики", "Тяжёлое оружие", "Имперское оружие", "Метательное оружие", "Рукопашный бой",
    "Разведка", "Ремонт", "Медицина", "Ловкость рук", "Торговля",
};

// Label i names the checkbox bound to pers.traits[i].
const char* const kPersTraits[dPers::kTraits] = {
    "Сова", "Вор", "Доктор", "Оружейник", "Бык", "Камикадзе", "Авторитет", "Сильный удар", "Одиночный выстрел",
    "Однорукий",
};

// Label i names the checkbox bound to pers.abilities[i]. The view lays these out column by column.
const char* const kPersAbilities[dPers::kAbilities] = {
    "Железный кулак", "Против лома нет приема", "Острое лезвие", "Бешеный Бык", "Мясник", "Лучший друг",
    "В тылу врага", "Кулибин", "Хакер", "Старший брат", "Ботаник", "Молотов", "Ниндзя", "Хирург", "Крыса",
    "Не пойман - не вор", "Туземец", "Охотник", "Барыга", "Человек-невидимка", "Орлиный глаз",
    "Один в поле - воин", "Один за всех, и все за одного", "Броненосец", "Полный Пэ", "Убить Билла",
    "Огненный шквал", "Черная метка", "Счастливый билет", "Анти-хрюша", "Атас", "Пулеметчик Ганс", "Терминатор",
    "Подарок", "Снайпер", "Прицельная очередь", "Козырь", "Тузик", "Шило",
};

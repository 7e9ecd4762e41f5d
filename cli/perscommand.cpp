// pers SAVE NAME FIELD VALUE: one field of a character, entered as the
// character sheet takes it: an unsigned 32-bit decimal number (traits and
// abilities 0 or 1). The character is found by name as the reader matches
// names: letter case aside, Cyrillic included.
#include "commands.h"

#include "gametext.h"

#include <QRegularExpression>

#include <cstdint>
#include <optional>

namespace cli {

namespace {
// A field of a character: a 32-bit number or a flag byte.
struct Field {
    int32_t* number = nullptr;
    uint8_t* flag = nullptr;
};

// The index in name after prefix, when it is written plainly and below count.
std::optional<int> indexAfter(const QString& name, QLatin1String prefix, int count)
{
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString digits = name.mid(prefix.size());
    bool parsed = false;
    const int index = digits.toInt(&parsed);
    if (!parsed || index < 0 || index >= count || QString::number(index) != digits)
        return std::nullopt;
    return index;
}

std::optional<Field> fieldOf(dPers& pers, const QString& name)
{
    struct Named {
        const char* name;
        int32_t* field;
    };
    const Named numbers[] = {
        {"money", &pers.money},
        {"level", &pers.level},
        {"experience", &pers.experience},
        {"nextLevelExperience", &pers.nextLevelExperience},
        {"skillPoints", &pers.skillPoints},
        {"abilityPoints", &pers.abilityPoints},
        {"strength", &pers.attributes[dPers::strength]},
        {"agility", &pers.attributes[dPers::agility]},
        {"perception", &pers.attributes[dPers::perception]},
        {"intelligence", &pers.attributes[dPers::intelligence]},
        {"impressiveness", &pers.attributes[dPers::impressiveness]},
        {"health", &pers.attributes[dPers::health]},
    };
    for (const Named& n : numbers)
        if (name == QLatin1String(n.name))
            return Field{n.field, nullptr};
    if (auto i = indexAfter(name, QLatin1String("skill"), dPers::kSkills))
        return Field{&pers.skills[*i], nullptr};
    if (auto i = indexAfter(name, QLatin1String("trait"), dPers::kTraits))
        return Field{nullptr, &pers.traits[*i]};
    if (auto i = indexAfter(name, QLatin1String("ability"), dPers::kAbilities))
        return Field{nullptr, &pers.abilities[*i]};
    return std::nullopt;
}

// An unsigned 32-bit decimal number, digits only, as the sheet's number edits take it.
std::optional<uint32_t> unsigned32(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool parsed = false;
    const qulonglong value = text.toULongLong(&parsed);
    if (!parsed || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

dPers* characterNamed(const dSave& save, const rString& name)
{
    for (uint32_t i = 0; i < save.characterCount(); ++i)
        if (save.character(i)->name.compareNoCase(name.c_str()) == 0)
            return save.character(i);
    return nullptr;
}
} // namespace

int persCommand(Request& request)
{
    const QStringList& a = request.args;
    dPers probe;
    const std::optional<Field> probeField = fieldOf(probe, a[2]);
    if (!probeField)
        return refuse(request, QStringLiteral("Неизвестное поле персонажа «%1». Поля: money, level, experience, "
                                              "nextLevelExperience, skillPoints, abilityPoints, strength, agility, "
                                              "perception, intelligence, impressiveness, health, skill0–skill9, "
                                              "trait0–trait9, ability0–ability38.")
                                   .arg(a[2]));
    const std::optional<uint32_t> value = unsigned32(a[3]);
    if (!value)
        return refuse(request,
                      QStringLiteral("Значение «%1» не беззнаковое 32-битное десятичное число (0–4294967295).")
                          .arg(a[3]));
    if (probeField->flag && *value > 1)
        return refuse(request, QStringLiteral("Особенности и умения принимают только 0 или 1, а не «%1».").arg(a[3]));
    rString name;
    if (!gameArgument(request, a[1], name))
        return failed;
    std::unique_ptr<dSave> save = readSave(request, a[0]);
    if (!save)
        return failed;

    dPers* pers = characterNamed(*save, name);
    if (!pers) {
        QStringList names;
        for (uint32_t i = 0; i < save->characterCount(); ++i)
            names << gameToQt(save->character(i)->name);
        return refuse(request, QStringLiteral("Персонажа «%1» в сохранении нет. Персонажи: %2.")
                                   .arg(a[1], names.join(QStringLiteral(", "))));
    }
    const Field field = *fieldOf(*pers, a[2]);
    if (field.flag)
        *field.flag = uint8_t(*value);
    else
        *field.number = int32_t(*value);  // the same 32 bits, as the sheet stores them
    return writeSave(request, *save);
}

} // namespace cli

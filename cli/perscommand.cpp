// pers SAVE NAME FIELD VALUE: one field of a character, entered as the
// character sheet takes it: an unsigned 32-bit decimal number (traits and
// abilities 0 or 1). The character is found by name as the reader matches
// names: letter case aside, Cyrillic included.
#include "commands.h"

#include <QCoreApplication>

#include "characterfields.h"
#include "gametext.h"

#include <QRegularExpression>

#include <cstdint>
#include <optional>

namespace cli {

namespace {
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
    const int field = findCharacterField(a[2].toLatin1().constData());
    if (field < 0 || a[2] != QLatin1String(characterFieldKey(field)))
        return refuse(request, QCoreApplication::translate("vesk-save", "Неизвестное поле персонажа «%1». Поля: money, level, experience, "
                                              "nextLevelExperience, skillPoints, abilityPoints, strength, agility, "
                                              "perception, intelligence, impressiveness, health, skill0–skill9, "
                                              "trait0–trait9, ability0–ability38.")
                                   .arg(a[2]));
    const std::optional<uint32_t> value = unsigned32(a[3]);
    if (!value)
        return refuse(request,
                      QCoreApplication::translate("vesk-save", "Значение «%1» не беззнаковое 32-битное десятичное число (0–4294967295).")
                          .arg(a[3]));
    if (isCharacterFlag(field) && *value > 1)
        return refuse(request, QCoreApplication::translate("vesk-save", "Особенности и умения принимают только 0 или 1, а не «%1».").arg(a[3]));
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
        return refuse(request, QCoreApplication::translate("vesk-save", "Персонажа «%1» в сохранении нет. Персонажи: %2.")
                                   .arg(a[1], names.join(QStringLiteral(", "))));
    }
    setCharacterFieldValue(*pers, field, *value);
    return writeSave(request, *save);
}

} // namespace cli

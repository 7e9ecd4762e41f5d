/*
 * Turns one SaveDifference into words and JSON: differencePlace names where it is, differenceValue
 * renders one side, differenceLine joins them by kind, and differenceJson carries the same fields
 * together with that line. Every game string passes through gameToQt first. Only the local and
 * global variable areas show the stored kind and integer that a variable keeps beside its text;
 * carried blocks show byte counts, and order changes show a position and a name.
 */
#include "savedifftext.h"

#include "gametext.h"

namespace {
// Backslashes are doubled first, so the backslashes added for quotes and line breaks are not
// doubled again; for example, a"b becomes "a\"b".
QString quoted(const rString& text)
{
    QString shown = gameToQt(text);
    shown.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The JSON writes kindChanged as "typeChanged"; a value outside the enum gives an empty key.
QString kindKey(DiffKind kind)
{
    switch (kind) {
    case DiffKind::changed: return QStringLiteral("changed");
    case DiffKind::added: return QStringLiteral("added");
    case DiffKind::removed: return QStringLiteral("removed");
    case DiffKind::kindChanged: return QStringLiteral("typeChanged");
    case DiffKind::orderChanged: return QStringLiteral("orderChanged");
    }
    return {};
}

bool isVariable(const SaveDifference& d)
{
    return d.area == DiffArea::localVariables || d.area == DiffArea::globalVariables;
}

QString typeName(const DiffValue& value)
{
    return value.number ? QStringLiteral("number") : QStringLiteral("string");
}

// The type as the line names it; a text variable stored with another kind
// than 1 (the game reads any kind but 0 as text) says which.
QString storedTypeName(const DiffValue& value)
{
    // A number ignores storedKind; a text variable with storedKind 2 reads "string (kind 2)", and
    // with kind 1 plain "string".
    if (value.number || value.storedKind == 1)
        return typeName(value);
    return typeName(value) + QStringLiteral(" (kind %1)").arg(value.storedKind);
}

QJsonObject valueJson(const SaveDifference& d, const DiffValue& value)
{
    QJsonObject object;
    // Tested before the area, because an order difference keeps the position in value and the name
    // in text whatever its area.
    if (d.kind == DiffKind::orderChanged) {
        object.insert("type", "name");
        object.insert("position", qint64(value.value));
        object.insert("text", gameToQt(value.text));
    } else if (isVariable(d)) {
        object.insert("type", typeName(value));
        object.insert("storedKind", qint64(value.storedKind));
        object.insert("value", qint64(value.value));
        object.insert("text", gameToQt(value.text));
    } else if (d.area == DiffArea::carried) {
        object.insert("type", "bytes");
        object.insert("value", qint64(value.value));
    } else if (value.number) {
        object.insert("type", "number");
        object.insert("value", qint64(value.value));
    } else {
        object.insert("type", "text");
        object.insert("text", gameToQt(value.text));
    }
    return object;
}
}  // namespace

QString differenceAreaKey(DiffArea area)
{
    switch (area) {
    case DiffArea::header: return QStringLiteral("header");
    case DiffArea::character: return QStringLiteral("character");
    case DiffArea::localVariables: return QStringLiteral("local");
    case DiffArea::globalVariables: return QStringLiteral("global");
    case DiffArea::carried: return QStringLiteral("carried");
    }
    return {};
}

QString differencePlace(const SaveDifference& d)
{
    switch (d.area) {
    case DiffArea::header: return QStringLiteral("header.") + gameToQt(d.subject);
    case DiffArea::character: {
        // The character's name when the difference has one, else its subject; a field is joined
        // with a dot, as in "Артём.money".
        const QString who = gameToQt(d.characterName.isEmpty() ? d.subject : d.characterName);
        return d.field.isEmpty() ? who : who + QLatin1Char('.') + gameToQt(d.field);
    }
    case DiffArea::localVariables:
    case DiffArea::globalVariables: return differenceAreaKey(d.area) + QLatin1Char('.') + gameToQt(d.subject);
    case DiffArea::carried:
        // A carried block named "header" reads "header.block", so that it does not look like the
        // header area itself.
        if (d.field.isEmpty())
            return gameToQt(d.subject) == QLatin1String("header") ? QStringLiteral("header.block")
                                                                  : gameToQt(d.subject);
        // A block with a field reads subject, space, field, as in "map lev_town.lvl".
        return gameToQt(d.subject) + QLatin1Char(' ') + gameToQt(d.field);
    }
    return {};
}

QString differenceValue(const DiffValue& value)
{
    if (!value.number)
        return quoted(value.text);
    const QString number = QString::number(value.value);
    // A number whose stored text says otherwise ("05", "5abc") shows both.
    if (!value.text.isEmpty() && gameToQt(value.text) != number)
        return number + QStringLiteral(" (") + quoted(value.text) + QLatin1Char(')');
    return number;
}

QString differenceLine(const SaveDifference& d)
{
    const QString place = differencePlace(d);
    // A whole character added or removed: the place followed by the subject in parentheses, "+ "
    // for added and "- " for every other kind.
    if (d.area == DiffArea::character && d.field.isEmpty()) {
        const QString who = place + QStringLiteral(" (") + gameToQt(d.subject) + QLatin1Char(')');
        return (d.kind == DiffKind::added ? QStringLiteral("+ ") : QStringLiteral("- ")) + who;
    }
    switch (d.kind) {
    case DiffKind::added:
        return QStringLiteral("+ ") + place
            + (d.after.present ? QStringLiteral(" = ") + differenceValue(d.after) : QString());
    case DiffKind::removed:
        return QStringLiteral("- ") + place
            + (d.before.present ? QStringLiteral(" = ") + differenceValue(d.before) : QString());
    case DiffKind::kindChanged:
        return place + QStringLiteral(": ") + differenceValue(d.before) + QStringLiteral(" → ")
            + differenceValue(d.after) + QStringLiteral(" (") + storedTypeName(d.before) + QStringLiteral(" → ")
            + storedTypeName(d.after) + QLatin1Char(')');
    case DiffKind::orderChanged:
        // The position is stored from zero and shown from one: a before.value of 0 reads "position
        // 1".
        return differenceAreaKey(d.area) + QStringLiteral(": order differs at position %1: ").arg(d.before.value + 1)
            + quoted(d.before.text) + QStringLiteral(" ≠ ") + quoted(d.after.text);
    // changed leaves the switch and is composed below.
    case DiffKind::changed: break;
    }
    if (d.area == DiffArea::carried) {
        // With a before side the line gives both sizes, as in "~ map lev_town.lvl: 100 → 120
        // bytes"; without one, only the place.
        if (d.before.present)
            return QStringLiteral("~ %1: %2 → %3 bytes").arg(place).arg(d.before.value).arg(d.after.value);
        return QStringLiteral("~ ") + place;
    }
    QString line =
        place + QStringLiteral(": ") + differenceValue(d.before) + QStringLiteral(" → ") + differenceValue(d.after);
    // A text variable's stored integer is not in its text: the line says
    // when that is what differs.
    if (isVariable(d) && !d.before.number && d.before.value != d.after.value)
        line += QStringLiteral(" (integer %1 → %2)").arg(d.before.value).arg(d.after.value);
    return line;
}

QJsonObject differenceJson(const SaveDifference& d)
{
    // The "text" member inserted last always holds the same line as differenceLine, so a reader of
    // the JSON also gets the readable form.
    QJsonObject object{
        {"area", differenceAreaKey(d.area)},
        {"kind", kindKey(d.kind)},
        {"subject", gameToQt(d.subject)},
    };
    if (!d.field.isEmpty())
        object.insert("field", gameToQt(d.field));
    if (d.area == DiffArea::character && !d.characterName.isEmpty())
        object.insert("character", gameToQt(d.characterName));
    // A side that is not present, such as before on an added value, leaves its member out.
    if (d.before.present)
        object.insert("before", valueJson(d, d.before));
    if (d.after.present)
        object.insert("after", valueJson(d, d.after));
    object.insert("text", differenceLine(d));
    return object;
}

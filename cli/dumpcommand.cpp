// dump SAVE: the model as JSON. Numbers as stored (signed 32-bit fields
// signed), effective values as the character sheet computes them (unsigned
// 32-bit), lists in list order.
#include "commands.h"
#include "jsonform.h"

#include "characterfields.h"
#include "effective.h"
#include "gametext.h"
#include "saveedit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {
// Widens each element to qint64 before appending. For element types up to 32 bits, signed values
// keep their sign and unsigned ones stay non-negative.
template <typename T>
QJsonArray numbers(const T* values, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(qint64(values[i]));
    return array;
}

// A number field as stored: the 32 bits read back as the signed value.
QJsonValue storedNumber(const dPers& pers, int field)
{
    // The field is cast to int32_t before widening, so a field holding 0xFFFFFFFF dumps as -1
    // rather than 4294967295.
    return qint64(int32_t(characterFieldValue(pers, field)));
}

QJsonObject character(const dPers& pers, const QString& id)
{
    // Computed once per character. The effective values below are widened without the signed cast
    // that storedNumber applies to stored fields.
    const dEffective effective = computeEffective(pers);
    // The keys are those of the character field table, as pers and apply
    // take them.
    QJsonObject attributes;
    // Attributes are walked by index from 0 to attributeCount-1 and mapped to their character
    // fields. The resulting object's key order is Qt's sorted order, not this loop's order.
    for (int a = 0; a < dPers::attributeCount; ++a) {
        const int field = attributeField(dPers::Attribute(a));
        attributes.insert(QLatin1String(characterFieldKey(field)), storedNumber(pers, field));
    }
    QJsonObject effectiveValues{
        {"strength", qint64(effective.strength)},
        {"impressiveness", qint64(effective.impressiveness)},
        {"health", qint64(effective.health)},
        {"skills", numbers(effective.skills, dPers::kSkills)},
    };
    // Only the fixed members are built here. The number fields from cfMoney up to, but not
    // including, cfFirstAttribute are added next under their table keys.
    QJsonObject object{
        {"name", gameToQt(pers.name)},
        {"id", id},
        {"attributes", attributes},
        {"skills", numbers(pers.skills, dPers::kSkills)},
        {"skillMarks", numbers(pers.skillMarks, dPers::kSkills)},
        {"traits", numbers(pers.traits, dPers::kTraits)},
        {"abilities", numbers(pers.abilities, dPers::kAbilities)},
        {"effective", effectiveValues},
    };
    // money, level, experience, nextLevelExperience, skillPoints, abilityPoints
    for (int field = cfMoney; field < cfFirstAttribute; ++field)
        object.insert(QLatin1String(characterFieldKey(field)), storedNumber(pers, field));
    return object;
}

}  // namespace

// Walks the list by index and converts each entry with variableJson, so the array keeps list
// order; an empty list gives an empty array.
QJsonArray variablesJson(const dVarList& list)
{
    QJsonArray array;
    for (uint32_t i = 0; i < list.count(); ++i) {
        array.append(variableJson(*list.at(i)));
    }
    return array;
}

int dumpCommand(Request& request)
{
    // Unlike diff, a save that does not load exits with failed here.
    std::unique_ptr<dSave> save = readSave(request, request.args[0]);
    if (!save)
        return failed;

    const GameCatalogue& catalogue = request.catalogue;
    // The catalogue is asked for the location by the key dSave derives from the save's map name.
    const rString& location = catalogue.locationName(dSave::locationKey(save->mapName.c_str()).c_str());
    rString shortForm, longForm;
    // Describe is called twice against the same catalogue: once with false for the short form and
    // once with true for the long form.
    save->Describe(shortForm, false, catalogue);
    save->Describe(longForm, true, catalogue);
    // savedAt is read through dSave's named slots. Each slot is a uint16_t, so these JSON numbers
    // are never negative.
    const uint16_t* t = save->savedAt;
    const QJsonObject savedAt{
        {"year", t[dSave::year]},           {"month", t[dSave::month]},
        {"dayOfWeek", t[dSave::dayOfWeek]}, {"day", t[dSave::day]},
        {"hour", t[dSave::hour]},           {"minute", t[dSave::minute]},
        {"second", t[dSave::second]},       {"milliseconds", t[dSave::milliseconds]},
    };
    QJsonArray humans;
    for (uint32_t i = 0; i < save->humanCount(); ++i)
        humans.append(gameToQt(save->humanId(i)));
    QJsonArray characters;
    // ids is built once for the whole save and indexed in step with character(i), so it must hold
    // at least characterCount() entries.
    const QStringList ids = characterIds(*save, catalogue);
    for (uint32_t i = 0; i < save->characterCount(); ++i)
        characters.append(character(*save->character(i), ids[int(i)]));

    const QJsonObject model = jsonOutput({
        {"title", gameToQt(save->headerText)},
        {"map", gameToQt(save->mapName)},
        {"location", gameToQt(location)},
        {"description", gameToQt(shortForm)},
        {"longDescription", gameToQt(longForm)},
        {"savedAt", savedAt},
        {"humans", humans},
        {"characters", characters},
        {"globalVars", variablesJson(save->globalVars)},
        {"localVars", variablesJson(save->localVars)},
    });
    // The compact form is a single line, so a newline is added after it; the indented form from
    // QJsonDocument already ends in one.
    request.out << QString::fromUtf8(
        QJsonDocument(model).toJson(request.compact ? QJsonDocument::Compact : QJsonDocument::Indented));
    if (request.compact)
        request.out << '\n';
    return ok;
}

}  // namespace cli

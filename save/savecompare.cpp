/*
 * Builds the differences between two loaded save models: header fields, characters matched through
 * their humans' ids, and both variable lists by a sorted merge. compareSaves then appends the
 * list-order and carried-block results and groups everything by area. Each difference holds one
 * DiffValue per side, and a side that does not exist stays not present. Equal values are never
 * reported, so an empty result from compareModels means the compared parts match.
 */
#include "savecompare.h"

#include "characterfields.h"
#include "effective.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

DiffValue numberValue(int64_t value)
{
    DiffValue v;
    v.present = true;
    v.number = true;
    v.value = value;
    return v;
}

DiffValue textValue(const rString& text)
{
    DiffValue v;
    v.present = true;
    v.text = text;
    return v;
}

DiffValue variableValue(const dVar& var)
{
    // The number flag follows the variable's kind, but text, integer and stored kind are always
    // copied, so two variables that differ only in a field their kind does not show still compare
    // unequal.
    DiffValue v = var.isNumber() ? numberValue(var.value) : textValue(var.valueText);
    v.text = var.valueText;
    v.value = var.value;
    v.storedKind = var.kind;
    return v;
}

void addChange(std::vector<SaveDifference>& out, DiffArea area, const rString& subject, const char* field,
               DiffValue before, DiffValue after, const rString& characterName = rString())
{
    // Skipping equal values keeps header and field lines out of the result unless something
    // changed.
    if (before == after)
        return;
    SaveDifference d;
    d.area = area;
    d.kind = DiffKind::changed;
    d.subject = subject;
    // Header lines pass null here, which becomes an empty field.
    d.field = field ? field : "";
    d.characterName = characterName;
    d.before = std::move(before);
    d.after = std::move(after);
    out.push_back(std::move(d));
}

rString timeText(const uint16_t* t)
{
    // Day and month come first, with two digits for each part and four for the year.
    return rString::printf("%02u.%02u.%04u %02u:%02u:%02u", unsigned(t[dSave::day]), unsigned(t[dSave::month]),
                           unsigned(t[dSave::year]), unsigned(t[dSave::hour]), unsigned(t[dSave::minute]),
                           unsigned(t[dSave::second]));
}

// Every field of a character that a difference can name, with its value.
struct NamedNumber {
    std::string key;
    int64_t value;
};

std::vector<NamedNumber> characterNumbers(const dPers& p)
{
    std::vector<NamedNumber> all;
    // Only a size hint: the list holds the cfCount fields, several per-skill series, up to one
    // moneyCopy entry, ten opaque words and the effective values.
    all.reserve(cfCount + 60);
    for (int f = 0; f < cfCount; ++f)
        all.push_back({characterFieldKey(f), int64_t(characterFieldValue(p, f))});
    for (int k = 0; k < dPers::kSkills; ++k)
        all.push_back({"skillMark" + std::to_string(k), p.skillMarks[k]});
    // The copy of the money is written equal to the money; it is worth a
    // line only where it says something else.
    if (p.moneyCopy != p.money)
        all.push_back({"moneyCopy", int64_t(uint32_t(p.moneyCopy))});
    const uint32_t opaque[] = {p.opaque1, p.opaque2, p.opaque3, p.opaque4, p.opaque5,
                               p.opaque6, p.opaque7, p.opaque8, p.opaque9, p.opaque10};
    for (int i = 0; i < 10; ++i)
        all.push_back({"opaque" + std::to_string(i + 1), opaque[i]});
    for (int k = 0; k < dPers::kSkills; ++k)
        all.push_back({"opaqueTable" + std::to_string(k), p.opaqueTable[k]});
    // Effective values are derived from the record, so one changed skill or attribute can show up
    // both under its own key and under an effective key.
    const dEffective e = computeEffective(p);
    all.push_back({"effective.strength", e.strength});
    all.push_back({"effective.impressiveness", e.impressiveness});
    all.push_back({"effective.health", e.health});
    for (int k = 0; k < dPers::kSkills; ++k)
        all.push_back({"effective.skill" + std::to_string(k), e.skills[k]});
    return all;
}

// The index of the character of a human (by its place in the header's
// list), or -1 for a human without one.
int characterIndexOf(const dSave& save, uint32_t human)
{
    // Bounded by both counts, so a header list longer than the loaded characters never indexes
    // past them.
    for (uint32_t j = 0; j < save.characterCount() && j < save.characterHumans.count(); ++j)
        if (save.characterHumans.at(j) == human)
            return int(j);
    return -1;
}

// The character of a human; null for a human without one.
const dPers* characterOfHuman(const dSave& save, uint32_t human)
{
    const int index = characterIndexOf(save, human);
    return index >= 0 ? save.character(uint32_t(index)) : nullptr;
}

int findHuman(const dSave& save, const rString& id)
{
    for (uint32_t i = 0; i < save.humanCount(); ++i)
        if (save.humanId(i).compare(id.c_str()) == 0)
            return int(i);
    return -1;
}

void compareCharacters(const dSave& a, const dSave& b, std::vector<SaveDifference>& out)
{
    auto wholeCharacter = [&](const rString& id, const dPers& pers, DiffKind kind) {
        SaveDifference d;
        d.area = DiffArea::character;
        d.kind = kind;
        d.subject = id;
        d.characterName = pers.name;
        (kind == DiffKind::added ? d.after : d.before) = textValue(pers.name);
        out.push_back(std::move(d));
    };
    for (uint32_t i = 0; i < a.humanCount(); ++i) {
        const rString& id = a.humanId(i);
        const dPers* before = characterOfHuman(a, i);
        const int other = findHuman(b, id);
        const dPers* after = other >= 0 ? characterOfHuman(b, uint32_t(other)) : nullptr;
        // Removed covers both a human missing from the second save and a human there without a
        // character.
        if (before && !after)
            wholeCharacter(id, *before, DiffKind::removed);
        // From here on both characters exist; a first-side human without one is left to the second
        // loop, which reports an addition if it gained one.
        if (!before || !after)
            continue;
        addChange(out, DiffArea::character, id, "name", textValue(before->name), textValue(after->name), after->name);
        const std::vector<NamedNumber> x = characterNumbers(*before);
        const std::vector<NamedNumber> y = characterNumbers(*after);
        // Linear lookup by key; only moneyCopy can be absent, since every other key is built for
        // both sides.
        auto valueOf = [](const std::vector<NamedNumber>& all, const std::string& key, int64_t otherwise) {
            for (const NamedNumber& n : all)
                if (n.key == key)
                    return n.value;
            return otherwise;
        };
        for (const NamedNumber& n : x)
            addChange(out, DiffArea::character, id, n.key.c_str(), numberValue(n.value),
                      numberValue(valueOf(y, n.key, int64_t(uint32_t(after->money)))), after->name);
        for (const NamedNumber& n : y)
            if (n.key == "moneyCopy" && before->moneyCopy == before->money)
                addChange(out, DiffArea::character, id, "moneyCopy", numberValue(uint32_t(before->money)),
                          numberValue(n.value), after->name);
    }
    for (uint32_t i = 0; i < b.humanCount(); ++i) {
        const dPers* after = characterOfHuman(b, i);
        const int other = findHuman(a, b.humanId(i));
        // Added only when the first save lacks the human or its character, mirroring the removed
        // case above.
        if (after && (other < 0 || !characterOfHuman(a, uint32_t(other))))
            wholeCharacter(b.humanId(i), *after, DiffKind::added);
    }
}

// Both lists are sorted by the bytes of their names, so one merging pass
// finds every added, removed and changed variable.
void compareVariables(const dVarList& a, const dVarList& b, DiffArea area, std::vector<SaveDifference>& out)
{
    uint32_t i = 0, j = 0;
    auto one = [&](const dVar& var, DiffKind kind) {
        SaveDifference d;
        d.area = area;
        d.kind = kind;
        d.subject = var.name;
        (kind == DiffKind::added ? d.after : d.before) = variableValue(var);
        out.push_back(std::move(d));
    };
    while (i < a.count() || j < b.count()) {
        // Once one list is used up, the other's remaining names count as added or removed;
        // otherwise the order is the name comparison.
        const int order = i == a.count() ? 1 : j == b.count() ? -1 : a.at(i)->name.compare(b.at(j)->name.c_str());
        if (order < 0) {
            one(*a.at(i++), DiffKind::removed);
        } else if (order > 0) {
            one(*b.at(j++), DiffKind::added);
        } else {
            const dVar& x = *a.at(i++);
            const dVar& y = *b.at(j++);
            DiffValue before = variableValue(x), after = variableValue(y);
            // Both indexes have already advanced, so skipping is safe for the merge.
            if (before == after)
                continue;
            SaveDifference d;
            d.area = area;
            // A different stored kind is reported as kindChanged instead of changed.
            d.kind = x.kind == y.kind ? DiffKind::changed : DiffKind::kindChanged;
            d.subject = x.name;
            d.before = std::move(before);
            d.after = std::move(after);
            out.push_back(std::move(d));
        }
    }
}

}  // namespace

bool operator==(const DiffValue& a, const DiffValue& b)
{
    // The text is compared for number values too, since a variable keeps both its integer and its
    // text.
    return a.present == b.present && a.number == b.number && a.value == b.value && a.storedKind == b.storedKind
        && a.text.compare(b.text.c_str()) == 0;
}

bool operator==(const SaveDifference& a, const SaveDifference& b)
{
    return a.area == b.area && a.kind == b.kind && a.subject == b.subject && a.field == b.field
        && a.characterName == b.characterName && a.before == b.before && a.after == b.after;
}

// -1 when the id names no human, as well as when the human has no character.
int characterIndexOfHuman(const dSave& save, const rString& humanId)
{
    const int human = findHuman(save, humanId);
    return human >= 0 ? characterIndexOf(save, uint32_t(human)) : -1;
}

std::vector<SaveDifference> compareModels(const dSave& a, const dSave& b)
{
    std::vector<SaveDifference> out;
    addChange(out, DiffArea::header, "title", nullptr, textValue(a.headerText), textValue(b.headerText));
    addChange(out, DiffArea::header, "map", nullptr, textValue(a.mapName), textValue(b.mapName));
    addChange(out, DiffArea::header, "time", nullptr, textValue(timeText(a.savedAt)), textValue(timeText(b.savedAt)));
    addChange(out, DiffArea::header, "word", nullptr, numberValue(a.headerWord), numberValue(b.headerWord));
    compareCharacters(a, b, out);
    compareVariables(a.localVars, b.localVars, DiffArea::localVariables, out);
    compareVariables(a.globalVars, b.globalVars, DiffArea::globalVariables, out);
    return out;
}

bool compareSaves(dSave& a, dSave& b, const CompareOptions& options, std::vector<SaveDifference>& out, rObject& why)
{
    out = compareModels(a, b);
    // The order pass runs only when asked; either failing pass returns false with its reason in
    // why, leaving out partly filled.
    if (options.includeOrder && !compareListOrder(a, b, out, why))
        return false;
    if (!compareCarriedBlocks(a, b, out, why))
        return false;
    // A stable sort groups the lines by area in the enum's order while keeping each area's own
    // order, such as the merge order of variables, so the later passes' lines land in their area.
    std::stable_sort(out.begin(), out.end(),
                     [](const SaveDifference& x, const SaveDifference& y) { return x.area < y.area; });
    return true;
}

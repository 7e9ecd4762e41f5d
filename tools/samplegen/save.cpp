/*
 * Builds save files byte by byte and the ready-made saves they come from. The time helpers convert
 * between Unix seconds and the SYSTEMTIME fields of the header. encode writes the header, then the
 * world block (two variable lists and a remainder, zlib-compressed), then each map block tagged
 * "ErMp", then the optional "ErEn" tag, trailing bytes and an optional cut, and records the
 * offsets it wrote. demoSave derives every choice from one seed through separate subSeed streams,
 * so the same seed gives the same bytes. computeExpectations works out what a reader should find
 * in the composed current map, and largeSave reuses demoSave and then replaces its variable lists.
 */
#include "samplegen/save.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "samplegen/gamedata.h"
#include "samplegen/text.h"

namespace samplegen {

// ---------------------------------------------------------------------------
// Time

namespace {

// Counts days from 1970-01-01 to a Gregorian date. The year is shifted to start in March so the
// leap day falls on the last day of a shifted year. Example: 1970-03-01 gives yoe 370, doy 0, doe
// 135139, and 584388 + 135139 - 719468 = 59, which is 31 + 28 days.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as months 11 and 12 of the year before.
    y -= m <= 2;
    // Floor division for negative years: y = -1 gives (-1 - 399) / 400 = -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months are counted from March as 0. (153 * mp + 2) / 5 is the number of days before that
    // month. For May, mp is 2, so (306 + 2) / 5 = 61, which is 31 + 30.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Subtracting 719468 makes 1970-01-01 day 0: that date gives 584388 + 135080.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

SystemTime systemTimeFromUnix(int64_t seconds)
{
    // Floor division, so negative times land on the previous day. -1 gives days -1 and rest 86399,
    // which is 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days counted so far before dividing by 365, giving the year 0..399 within
    // the 400-year era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0..9 are March to December, and 10 and 11 are January and February.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    SystemTime t;
    // January and February belong to the next calendar year, hence + (m <= 2).
    t.year = static_cast<uint16_t>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
    t.month = static_cast<uint16_t>(m);
    t.day = static_cast<uint16_t>(d);
    // days % 7 can be negative in C++. Adding 11 keeps the result in 0..6 with Sunday as 0: days
    // -1 gives (10) % 7 = 3, a Wednesday.
    t.dayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    t.hour = static_cast<uint16_t>(rest / 3600);
    t.minute = static_cast<uint16_t>(rest / 60 % 60);
    t.second = static_cast<uint16_t>(rest % 60);
    // Callers that want milliseconds set them afterwards, as demoSave does.
    t.milliseconds = 0;
    return t;
}

int64_t unixFromSystemTime(const SystemTime& t)
{
    // dayOfWeek and milliseconds are ignored, so converting to SystemTime and back returns the
    // same seconds.
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// ---------------------------------------------------------------------------
// Encoding

std::optional<size_t> currentMapIndex(const Save& s)
{
    // The first match wins, so a later block with the same name, or one differing only in case, is
    // never the current one.
    for (size_t i = 0; i < s.maps.size(); ++i)
        if (foldCase(s.maps[i].name) == foldCase(s.mapName))
            return i;
    return std::nullopt;
}

Bytes worldData(const Save& s)
{
    // The override is returned unchanged. The lists, count overrides and worldRest are then
    // ignored.
    if (s.worldDataOverride)
        return *s.worldDataOverride;
    // The local list comes first, then the global one, then the opaque remainder.
    Bytes out = encodeVarList(s.localVars, s.localCountOverride);
    putBytes(out, encodeVarList(s.globalVars, s.globalCountOverride));
    putBytes(out, s.worldRest);
    return out;
}

namespace {

// Where a reader that takes the two lists by their counts stops in decoded
// world data (records behind a count of 0 or less are not part of the list);
// kNone when a list cannot be read.
size_t listsEnd(const Bytes& world)
{
    // have() checks pos <= size first, so a position past the end fails instead of wrapping the
    // unsigned subtraction.
    size_t pos = 0;
    auto have = [&](size_t n) { return pos <= world.size() && world.size() - pos >= n; };
    for (int list = 0; list < 2; ++list) {
        if (!have(4))
            return kNone;
        // A count of 0 or less skips the loop, so the list ends right after its count.
        int32_t count = static_cast<int32_t>(getU32(world, pos));
        pos += 4;
        for (int32_t i = 0; i < count; ++i) {
            // Not checked here: a jump past the end is caught by have(4) on the next string
            // length.
            pos += 8;  // kind, value
            for (int str = 0; str < 2; ++str) {
                if (!have(4))
                    return kNone;
                uint32_t n = getU32(world, pos);
                // A string length of 64 or more is treated as an unreadable list.
                if (n >= 64)
                    return kNone;
                // Each string is a u32 length, its bytes and one flag byte. A variable with texts
                // "7" and "ab" takes 8 + 6 + 7 = 21 bytes.
                pos += 4 + n + 1;
                if (!have(0))
                    return kNone;
            }
        }
    }
    return pos;
}

}  // namespace

EncodedSave encode(const Save& s)
{
    EncodedSave e;
    Bytes& b = e.bytes;
    // The tag is written without a length, so a tag that is not 4 bytes shifts everything after
    // it.
    putText(b, s.tag);
    putU32(b, s.headerWord);
    putString(b, s.title, s.titleFlag);
    putString(b, s.mapName, s.mapNameFlag);
    const SystemTime& t = s.savedAt;
    // The fields go in SYSTEMTIME order, with dayOfWeek before day.
    for (uint16_t v : {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds})
        putU16(b, v);
    putBytes(b, s.skipped);
    // The override lets the stored count disagree with the number of ids that follow.
    putU32(b, s.humanCountOverride ? *s.humanCountOverride : static_cast<uint32_t>(s.humanIds.size()));
    for (size_t i = 0; i < s.humanIds.size(); ++i)
        putString(b, s.humanIds[i], i < s.humanIdFlags.size() ? s.humanIdFlags[i] : 0);
    e.headerEnd = b.size();

    const Bytes world = worldData(s);
    // This is worked out from the decoded world even when worldPayload replaces what is stored, so
    // it may not describe the stored bytes.
    e.worldRestOffset = listsEnd(world);
    Bytes payload;
    if (s.worldPayload) {
        payload = *s.worldPayload;
    } else {
        payload = zlibCompress(world);
        putBytes(payload, s.worldPadding);
    }
    // The length field covers the compressed stream plus padding, unless it is overridden to
    // misstate it.
    e.worldLength = s.worldLengthOverride ? *s.worldLengthOverride : payload.size();
    putU32(b, static_cast<uint32_t>(e.worldLength));
    putBytes(b, payload);

    // Each block is "ErMp", the name string, a u32 data length and the data. Its recorded length
    // runs from the tag through the data.
    for (const MapBlock& m : s.maps) {
        size_t start = b.size();
        putText(b, "ErMp");
        putString(b, m.name, m.nameFlag);
        Bytes data;
        if (m.rawPayload) {
            data = *m.rawPayload;
        } else {
            data = zlibCompress(m.data, m.level);
            putBytes(data, m.padding);
        }
        putU32(b, static_cast<uint32_t>(data.size()));
        putBytes(b, data);
        e.blockStarts.push_back(start);
        e.blockLengths.push_back(b.size() - start);
    }
    // Without the tag, endTagOffset stays kNone.
    if (s.endTag) {
        e.endTagOffset = b.size();
        putText(b, "ErEn");
    }
    putBytes(b, s.trailing);
    // The cut is applied last, so every offset in e describes the whole file. A cut at or beyond
    // the size changes nothing.
    if (s.truncateAt && *s.truncateAt < b.size())
        b.resize(*s.truncateAt);
    return e;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    // Binary mode, so Windows does not rewrite bytes.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // fwrite is skipped for empty data. The file is then created empty.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even when the write failed, and either failure makes the result false.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// 80 * 80 pixels * 3 bytes = 19200, the size of the header's skipped block.
Bytes skippedBlock(uint64_t seed)
{
    // An 80 x 80 RGB picture: a soft gradient with a little noise.
    Rng r(subSeed(seed, 0x5C1));
    int baseR = static_cast<int>(r.range(40, 160)), baseG = static_cast<int>(r.range(40, 160)),
        baseB = static_cast<int>(r.range(40, 160));
    Bytes out;
    out.reserve(kSkippedBlockSize);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            // The same noise is added to all three channels of a pixel.
            int noise = static_cast<int>(r.range(-6, 6));
            // Example: baseR 100, x 79, y 0, noise 6 gives 185. The clamp keeps every channel
            // within 0..255.
            out.push_back(static_cast<uint8_t>(std::clamp(baseR + x - y / 2 + noise, 0, 255)));
            out.push_back(static_cast<uint8_t>(std::clamp(baseG + y - x / 3 + noise, 0, 255)));
            out.push_back(static_cast<uint8_t>(std::clamp(baseB + (x + y) / 4 + noise, 0, 255)));
        }
    return out;
}

// ---------------------------------------------------------------------------
// Ready-made saves

namespace {

// Converts each UTF-8 literal to Windows-1251, the encoding the save texts use.
std::vector<std::string> cp1251All(const std::vector<std::string>& utf8)
{
    std::vector<std::string> out;
    for (const std::string& s : utf8)
        out.push_back(cp1251(s));
    return out;
}

const std::vector<std::string>& npcNames()
{
    // Built once, on first call.
    static const std::vector<std::string> names =
        cp1251All({"Охранник", "Торговец Семён", "Бармен", "Механик Гоша", "Старейшина", "Часовой", "Паромщик"});
    return names;
}

const std::vector<std::string>& demoTitles()
{
    static const std::vector<std::string> titles =
        cp1251All({"Начало пути", "У ворот Арийска", "Перед штурмом завода", "Ночь в Норд-Сити", "После боя",
                   "Торговля в доках", "Быстрое сохранение", "Встреча с Лисой", "Болота", "Последний патрон"});
    return titles;
}

template <class T>
void shuffle(std::vector<T>& v, Rng& r)
{
    // Swaps each position from the end with one picked by r.below(i). The order depends only on
    // r's state, so a given seed always gives the same order.
    for (size_t i = v.size(); i > 1; --i)
        std::swap(v[i - 1], v[r.below(i)]);
}

// Script variables with names that are not yet in `used`.
class VariableMaker {
public:
    explicit VariableMaker(uint64_t seed) : r_(seed) {}

    // Draws the word first, then the pattern. Changing the order of draws changes every later
    // value for a given seed.
    Variable global()
    {
        static const std::vector<std::string> words = {
            "lisa", "boris", "yozh", "doc",   "zhenya", "guard", "trader", "ferry", "mine",    "bridge", "tower",
            "well", "radio", "gate", "depot", "key",    "dog",   "boss",   "ungan", "kishlak", "bunker", "swamp"};
        const std::string& w = r_.pick(words);
        // Seven patterns. The default case covers the seventh.
        switch (r_.below(7)) {
        case 0: return numberVariable(unique("q_" + w + "_stage"), static_cast<int32_t>(r_.range(0, 12)));
        case 1: return numberVariable(unique("dlg_" + w + "_met"), static_cast<int32_t>(r_.range(0, 1)));
        case 2: return numberVariable(unique("trade_" + w + "_price"), static_cast<int32_t>(r_.range(10, 5000)));
        case 3: return numberVariable(unique("timer_" + w), static_cast<int32_t>(r_.range(-1, 3600)));
        case 4: return stringVariable(unique("s_" + w + "_owner"), r_.pick(texts()));
        case 5: return numberVariable(unique("cnt_" + w + "_killed"), static_cast<int32_t>(r_.range(0, 40)));
        default: return numberVariable(unique("g_" + w + "_flag"), static_cast<int32_t>(r_.range(0, 2)));
        }
    }

    Variable local()
    {
        static const std::vector<std::string> words = {"door", "chest", "lever", "spawn", "alarm", "light", "trap"};
        const std::string& w = r_.pick(words);
        // Most local variables are numbers whose names carry a number. The odd one is a string
        // note.
        if (r_.chance(200))
            return stringVariable(unique("l_" + w + "_note"), r_.pick(texts()));
        return numberVariable(unique("l_" + w + "_" + std::to_string(r_.range(1, 30))),
                              static_cast<int32_t>(r_.range(0, 3)));
    }

    // A plain numbered name, for lists of many thousands.
    Variable numbered(const char* prefix)
    {
        // The up to 1,000,000 possible names can collide. unique() then appends a suffix.
        return numberVariable(unique(prefix + std::to_string(r_.range(0, 999999))),
                              static_cast<int32_t>(r_.range(-5, 1000)));
    }

    // Returns true only when the name was new. It is shared with makeVariables so that fixed names
    // and generated ones never repeat.
    bool take(const std::string& name) { return used_.insert(name).second; }

private:
    static const std::vector<std::string>& texts()
    {
        static const std::vector<std::string> t =
            cp1251All({"Семён", "закрыто", "открыто", "да", "нет", "120", "7", "", "42 патрона", "0"});
        return t;
    }

    std::string unique(const std::string& base)
    {
        if (take(base))
            return base;
        // Tries base_2, base_3 and so on: "q_lisa_stage" already taken becomes "q_lisa_stage_2".
        for (int i = 2;; ++i) {
            std::string name = base + "_" + std::to_string(i);
            if (take(name))
                return name;
        }
    }

    Rng r_;
    // Every name handed out so far, across both lists.
    std::set<std::string> used_;
};

// The two lists of a sample save: the global one holds the two restrictions and
// the flags of one to three cities, the rest are script variables.
void makeVariables(Save& s, uint64_t seed, int total, bool large)
{
    // Separate streams for counts and names, so drawing a name does not shift the counts.
    Rng r(subSeed(seed, 0x7A));
    VariableMaker maker(subSeed(seed, 0x7B));
    // Local gets 10 to 30 percent and at least 1. Example: total 20 at 25 percent gives 5 local
    // and 15 global. A total of 1 leaves global at 0.
    int local = std::max(1, total * static_cast<int>(r.range(10, 30)) / 100);
    int global = std::max(0, total - local);

    std::vector<Variable> g;
    // Drops a variable when the global list is full or its name is already used. Fixed names are
    // added first, so they come before generated ones.
    auto add = [&](Variable v) {
        if (static_cast<int>(g.size()) < global && maker.take(v.name))
            g.push_back(std::move(v));
    };
    add(numberVariable(kGlobalMapVariable, r.chance(300) ? 1 : 0));
    add(numberVariable(kMapMovementVariable, r.chance(200) ? 1 : 0));
    std::vector<City> cs = cities();
    shuffle(cs, r);
    // Large saves take every city and every location token. Others take one to three cities and
    // skip some tokens.
    size_t cityCount = large ? cs.size() : static_cast<size_t>(r.range(1, 3));
    for (size_t i = 0; i < cityCount; ++i) {
        for (const std::string& token : cityTokens(cs[i].key)) {
            if (!large && r.chance(250))
                continue;  // a location the game has not stored yet
            int32_t value = r.chance(650) ? 0 : (r.chance(900) ? 1 : 7);
            add(numberVariable(locationVariableName(cs[i].key, token), value));
        }
    }
    // Generated variables fill the rest of the global quota.
    while (static_cast<int>(g.size()) < global)
        g.push_back(large ? maker.numbered("var_") : maker.global());

    std::vector<Variable> l;
    while (static_cast<int>(l.size()) < local)
        l.push_back(large ? maker.numbered("loc_") : maker.local());

    // Large lists stay in random order. The others are stored as the editor keeps them.
    if (large) {
        shuffle(g, r);
        shuffle(l, r);
        s.globalVars = std::move(g);
        s.localVars = std::move(l);
    } else {
        s.globalVars = sortedUnique(g);
        s.localVars = sortedUnique(l);
    }
}

// Data of a map the save does not have open: filler, sometimes with records of
// party members (with other values than in the current map).
Bytes foreignMapData(uint64_t seed, const std::vector<std::string>& party, size_t size)
{
    // A separate stream from the current map's, so party records here get other values.
    Rng r(subSeed(seed, 0xF0));
    std::vector<MapEntry> entries;
    for (size_t i = 0; i < party.size(); ++i) {
        if (!r.chance(400))
            continue;
        MapEntry e;
        e.humanId = party[i];
        // Seeds 0xF1 + i differ from the 100 + i used for the current map's records.
        e.character = randomCharacter(cp1251(humanName(party[i])), subSeed(seed, 0xF1 + i));
        entries.push_back(std::move(e));
    }
    std::vector<std::string> reserved;
    for (const Human& h : knownHumans())
        reserved.push_back(h.id);
    return composeMap(subSeed(seed, 0xF2), entries, size, {reserved}).data;
}

bool sameNoCase(const std::string& a, const std::string& b)
{
    return foldCase(a) == foldCase(b);
}

// What a reader finds in a composed map: for each human in list order, the
// first complete record after its locator whose name equals the human's name
// from the settings file, letter case aside.
void computeExpectations(Save& s, const std::vector<MapEntry>& entries, const ComposedMap& cm)
{
    struct Placed {
        size_t offset;
        Character c;
        bool complete;
    };
    std::vector<Placed> placed;
    size_t decoy = 0;
    // decoyOffsets are consumed in the order entries and their decoy lists are walked. This relies
    // on composeMap using the same order.
    for (size_t i = 0; i < entries.size(); ++i) {
        const MapEntry& e = entries[i];
        for (const Character& d : e.decoysBefore)
            placed.push_back({cm.decoyOffsets[decoy++], d, true});
        for (const Character& d : e.decoysBetween)
            placed.push_back({cm.decoyOffsets[decoy++], d, true});
        if (e.character) {
            Character c = *e.character;
            // The record holds the case-swapped name. It still matches, since names are compared
            // with letter case aside.
            if (e.swapNameCase)
                c.name = swapCase(c.name);
            // A cut record is kept for ordering but is never expected.
            placed.push_back({cm.recordOffsets[i], c, !e.cutRecordTo});
        }
    }
    // Sorted by offset, so the first match at or after the locator is the nearest record.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.offset < b.offset; });

    s.expectedCharacters.clear();
    s.expectedCharacterOffsets.clear();
    for (const std::string& id : s.humanIds) {
        std::string expectedName = cp1251(humanName(id));
        size_t locator = kNone;
        // If a human has several entries, the earliest locator counts.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].humanId == id && cm.locatorOffsets[i] != kNone) {
                locator = std::min(locator, cm.locatorOffsets[i]);
            }
        // A human without a name or a placed locator gets no entry, so the expected list can be
        // shorter than humanIds.
        if (expectedName.empty() || locator == kNone)
            continue;
        for (const Placed& p : placed) {
            // Decoys are candidates too: a decoy with the human's name at or after the locator is
            // what a reader finds.
            if (p.offset < locator || !p.complete || p.c.marker != "extmrob" || p.c.markerFlag != 0)
                continue;
            if (!sameNoCase(p.c.name, expectedName))
                continue;
            s.expectedCharacters.push_back(p.c);
            s.expectedCharacterOffsets.push_back(p.offset);
            break;
        }
    }
}

std::vector<std::string> foreignMapNames(const std::string& current, size_t count)
{
    // Demo map names other than the current one come first. Then come numbered names
    // lev_area001.lvl, lev_area002.lvl and so on, skipping any that equal the current name.
    std::vector<std::string> names;
    for (const MapInfo& m : demoMaps())
        if (names.size() < count && !sameNoCase(m.mapName, current))
            names.push_back(m.mapName);
    for (size_t i = 1; names.size() < count; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "lev_area%03zu.lvl", i);
        if (!sameNoCase(buf, current))
            names.push_back(buf);
    }
    return names;
}

}  // namespace

Save demoSave(uint64_t seed, const DemoOptions& o)
{
    // Stream 1 drives every choice in this function, so the order of the draws below fixes the
    // output.
    Rng r(subSeed(seed, 1));
    Save s;
    s.headerWord = static_cast<uint32_t>(r.range(0x104, 0x106));
    s.title = o.title ? *o.title : r.pick(demoTitles());
    s.mapName = o.mapName ? *o.mapName : r.pick(demoMaps()).mapName;
    if (o.savedAt) {
        s.savedAt = *o.savedAt;
    } else {
        // Some moment of 2023 or 2024.
        s.savedAt = systemTimeFromUnix(1672531200 + r.range(0, 2 * 365 * 86400));
        // Set after the conversion, which always leaves milliseconds at 0.
        s.savedAt.milliseconds = static_cast<uint16_t>(r.range(0, 999));
    }
    s.skipped = skippedBlock(subSeed(seed, 2));

    // Explicit humans win, then the ids of the given entries. Otherwise it is "hero" plus range(2,
    // 4) - 1 others.
    if (o.humans) {
        s.humanIds = *o.humans;
    } else if (o.entries) {
        for (const MapEntry& e : *o.entries)
            s.humanIds.push_back(e.humanId);
    } else {
        std::vector<std::string> others;
        for (const Human& h : knownHumans())
            if (h.id != "hero")
                others.push_back(h.id);
        shuffle(others, r);
        s.humanIds.push_back("hero");
        int count = static_cast<int>(r.range(2, 4));
        for (int i = 1; i < count; ++i)
            s.humanIds.push_back(others[static_cast<size_t>(i - 1)]);
    }

    std::vector<MapEntry> entries;
    if (o.entries) {
        entries = *o.entries;
    } else {
        // Records of other characters sometimes lie between a human's object
        // entry and its own record.
        for (size_t i = 0; i < s.humanIds.size(); ++i) {
            MapEntry e;
            e.humanId = s.humanIds[i];
            // Seeds 100 + i and 200 + i keep each record independent of how many humans came
            // before.
            e.character = randomCharacter(cp1251(humanName(e.humanId)), subSeed(seed, 100 + i));
            if (r.chance(400))
                e.decoysBetween.push_back(randomCharacter(r.pick(npcNames()), subSeed(seed, 200 + i)));
            entries.push_back(std::move(e));
        }
    }
    std::vector<std::string> reserved;
    for (const Human& h : knownHumans())
        reserved.push_back(h.id);
    size_t mapBytes = o.mapBytes ? o.mapBytes : static_cast<size_t>(r.range(96 << 10, 256 << 10));
    ComposedMap cm = composeMap(subSeed(seed, 3), entries, mapBytes, {reserved});
    // Must run before cm.data is moved into the current block below.
    computeExpectations(s, entries, cm);

    makeVariables(s, seed, o.variables ? *o.variables : static_cast<int>(r.range(20, 200)), false);
    s.worldRest = fillerBytes(subSeed(seed, 5), static_cast<size_t>(r.range(4 << 10, 24 << 10)), reserved);

    int blocks = o.mapBlocks ? std::max(1, *o.mapBlocks) : static_cast<int>(r.range(3, 6));
    // With 3 or more blocks the current one is never first or last: 5 blocks give an index of 1 to
    // 3. With 1 block it is 0, and with 2 blocks it is 1.
    size_t current = blocks >= 3 ? static_cast<size_t>(r.range(1, blocks - 2)) : static_cast<size_t>(blocks - 1);
    std::vector<std::string> names = foreignMapNames(s.mapName, static_cast<size_t>(blocks - 1));
    // Past 16 foreign blocks the contents repeat and are kept compressed only
    // (rawPayload), so that saves with thousands of blocks stay cheap to make.
    std::vector<Bytes> foreign, compressed;
    for (int i = 0; i < blocks - 1; ++i) {
        MapBlock m;
        m.name = names[static_cast<size_t>(i)];
        if (i < 16) {
            foreign.push_back(foreignMapData(subSeed(seed, 300 + static_cast<uint64_t>(i)), s.humanIds,
                                             static_cast<size_t>(r.range(16 << 10, 64 << 10))));
            m.data = foreign.back();
        } else {
            // Compressed once, on the first block past 16. Block 20 then reuses block 4's stream
            // under its own name.
            if (compressed.empty())
                for (const Bytes& d : foreign)
                    compressed.push_back(zlibCompress(d));
            m.rawPayload = compressed[static_cast<size_t>(i) % 16];
        }
        s.maps.push_back(std::move(m));
    }
    MapBlock cur;
    cur.name = s.mapName;
    cur.data = std::move(cm.data);
    // The current block is inserted at its index, shifting the foreign blocks after it.
    s.maps.insert(s.maps.begin() + static_cast<long>(current), std::move(cur));
    return s;
}

Save largeSave(uint64_t seed, size_t mapMiB, int humans, int variables, int foreignBlocks)
{
    // Takes the first `humans` known humans in their listed order.
    if (humans < 1 || humans > static_cast<int>(knownHumans().size()))
        throw std::invalid_argument("largeSave: humans must be between 1 and " + std::to_string(knownHumans().size()));
    if (variables < 1 || foreignBlocks < 0)
        throw std::invalid_argument("largeSave: bad sizes");
    DemoOptions o;
    o.humans = std::vector<std::string>();
    for (int i = 0; i < humans; ++i)
        o.humans->push_back(knownHumans()[static_cast<size_t>(i)].id);
    // mapMiB of 0 still gives 1 MiB.
    o.mapBytes = std::max<size_t>(mapMiB, 1) << 20;
    o.variables = 2;  // replaced below
    o.mapBlocks = foreignBlocks + 1;
    o.title = cp1251("Большое сохранение");
    Save s = demoSave(seed, o);
    // The same seed and a fresh maker, so the new lists replace both of demoSave's entirely,
    // unsorted.
    makeVariables(s, seed, variables, true);
    return s;
}

}  // namespace samplegen

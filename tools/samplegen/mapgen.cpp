/*
 * Builds synthetic decoded map data. composeMap turns each MapEntry into ordered pieces (decoy
 * records, the locator, more decoys, then the human's own record) and spaces them with Filler
 * output, at random gaps or at exact requested offsets. It records where each piece landed. It
 * then scans the whole result with findAll to check that the character marker and every reserved
 * locator occur only at the reported offsets. Filler is a seeded generator of object-like items
 * that avoids reserved names, and fillerBytes runs it alone to an exact length.
 */
#include "samplegen/mapgen.h"

#include "samplegen/text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>

namespace samplegen {
namespace {

// Appends items that resemble serialised game objects: object entries with a
// name and a few numbers, runs of small integers, coordinates, short texts with
// their flag byte, flag arrays and runs of zeros. Texts equal to a reserved
// identifier or to the record marker are never written, so no locator or
// marker can arise from the filler.
class Filler {
public:
    // Every item appendItem writes stays well under this size. fillTo relies on that bound to
    // append whole items only while one more surely fits, so it never passes its target.
    static constexpr size_t kMaxItem = 128;

    Filler(uint64_t seed, const std::vector<std::string>& reserved) : rng_(seed)
    {
        reserved_.insert(reserved.begin(), reserved.end());
        // The marker's text is reserved too, so no word or object name written as filler can equal
        // it.
        reserved_.insert("extmrob");
    }

    void fillTo(Bytes& out, size_t target)
    {
        // Items are appended while one more of at most kMaxItem bytes fits; the rest is zero
        // padding. For example, with target 1000 and size 900, 900 + 128 > 1000 stops the loop and
        // 100 zeros follow.
        while (out.size() + kMaxItem <= target)
            appendItem(out);
        // When the data is already past the target nothing is trimmed, so the size only ever
        // grows.
        out.resize(std::max(out.size(), target), 0);
    }

private:
    std::string objectName()
    {
        static const std::vector<std::string> prefixes = {"obj", "npc",  "trg", "door", "box", "lamp",  "snd",
                                                          "fx",  "item", "pt",  "wp",   "cam", "spawn", "crate"};
        for (;;) {
            // Names take the form prefix_N with N from 1 to 999, sometimes with a further _M.
            // Names that are reserved are rejected and drawn again.
            std::string name = rng_.pick(prefixes) + "_" + std::to_string(rng_.range(1, 999));
            if (rng_.chance(200))
                name += "_" + std::to_string(rng_.range(1, 9));
            if (!reserved_.count(name))
                return name;
        }
    }

    std::string word()
    {
        static const std::vector<std::string> words = {"idle",
                                                       "walk",
                                                       "run",
                                                       "stand",
                                                       "sleep",
                                                       "patrol",
                                                       "guard",
                                                       "default",
                                                       "none",
                                                       "open",
                                                       "closed",
                                                       "models\\crate.mdl",
                                                       "models\\barrel.mdl",
                                                       "models\\door01.mdl",
                                                       "sounds\\wind.wav",
                                                       "textures\\wall01.tga",
                                                       "scripts\\door.scr",
                                                       "scripts\\trader.scr",
                                                       "ammo_9mm",
                                                       "medkit"};
        return rng_.pick(words);
    }

    void smallInts(Bytes& out, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Values are mostly 1 to 300, sometimes 0, and occasionally raised into 1000 to
            // 200000, like counts and ids in real object data.
            uint32_t v = rng_.chance(300) ? 0 : static_cast<uint32_t>(rng_.range(1, 300));
            if (rng_.chance(50))
                v = static_cast<uint32_t>(rng_.range(1000, 200000));
            putU32(out, v);
        }
    }

    void coordinate(Bytes& out)
    {
        // Dividing an integer by 16 gives multiples of 1/16 within ±2500, all exactly
        // representable as floats. memcpy takes the float's bits without breaking aliasing rules.
        float f = static_cast<float>(rng_.range(-40000, 40000)) / 16.0f;
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        putU32(out, bits);
    }

    void appendItem(Bytes& out)
    {
        // Of the 100 possible values of kind, 30 give object entries, 20 integer runs, 12 zero
        // runs, 16 texts, 12 coordinates with an angle and 10 flag arrays.
        uint64_t kind = rng_.below(100);
        if (kind < 30) {  // object entry
            // An object entry starts like humanLocator's output: 1, a length, the name, 0 and two
            // u32s that are often both 0. Because of that shape, only the non-reserved name keeps
            // an entry from forming a locator.
            putU8(out, 1);
            std::string name = objectName();
            putU32(out, static_cast<uint32_t>(name.size()));
            putText(out, name);
            putU8(out, 0);
            putU32(out, rng_.chance(700) ? 0 : static_cast<uint32_t>(rng_.range(1, 40)));
            putU32(out, rng_.chance(700) ? 0 : static_cast<uint32_t>(rng_.range(1, 40)));
            for (int i = 0; i < 3; ++i)
                coordinate(out);
            smallInts(out, static_cast<int>(rng_.range(1, 6)));
        } else if (kind < 50) {
            smallInts(out, static_cast<int>(rng_.range(1, 8)));
        } else if (kind < 62) {
            out.resize(out.size() + static_cast<size_t>(rng_.range(4, 96)), 0);
        } else if (kind < 78) {
            std::string w = word();
            // A fixed word can collide with a caller's reserved id, such as "medkit", and is then
            // replaced by a fresh object name.
            if (reserved_.count(w))
                w = objectName();  // never reserved
            putString(out, w, 0);
        } else if (kind < 90) {
            for (int i = 0; i < 3; ++i)
                coordinate(out);
            // The value after the three coordinates is an angle from 0 to 359.
            putU32(out, static_cast<uint32_t>(rng_.range(0, 359)));
        } else {
            int n = static_cast<int>(rng_.range(4, 24));
            for (int i = 0; i < n; ++i)
                putU8(out, rng_.chance(300) ? 1 : 0);
        }
    }

    Rng rng_;
    std::set<std::string> reserved_;
};

}  // namespace

// An empty needle or a haystack shorter than the needle gives no offsets. Both search paths resume
// one byte after each hit, so overlaps count: "aa" in "aaa" gives 0 and 1.
std::vector<size_t> findAll(const Bytes& hay, const Bytes& needle)
{
    std::vector<size_t> out;
    if (needle.empty() || hay.size() < needle.size())
        return out;
#ifdef __GLIBC__
    // glibc's memmem is several times faster than a generic search on large maps.
    const uint8_t* begin = hay.data();
    const uint8_t* p = begin;
    const uint8_t* end = begin + hay.size();
    while (static_cast<size_t>(end - p) >= needle.size()) {
        const void* found = memmem(p, static_cast<size_t>(end - p), needle.data(), needle.size());
        if (!found)
            break;
        size_t at = static_cast<size_t>(static_cast<const uint8_t*>(found) - begin);
        out.push_back(at);
        p = begin + at + 1;
    }
#else
    // The standard searcher path is taken where glibc's memmem is not available and produces the
    // same offsets.
    std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto it = hay.begin();
    for (;;) {
        auto found = std::search(it, hay.end(), searcher);
        if (found == hay.end())
            break;
        out.push_back(static_cast<size_t>(found - hay.begin()));
        it = found + 1;
    }
#endif
    return out;
}

Bytes fillerBytes(uint64_t seed, size_t n, const std::vector<std::string>& reservedIds)
{
    Bytes out;
    out.reserve(n);
    // fillTo pads with zeros up to n, so the result holds exactly n bytes.
    Filler(seed, reservedIds).fillTo(out, n);
    return out;
}

ComposedMap composeMap(uint64_t seed, const std::vector<MapEntry>& entries, size_t approximateSize,
                       const ComposeOptions& options)
{
    // A piece carries the index of its entry so its offset can be reported back per entry. Only
    // locators and own records may carry an exact offset, and decoys never do.
    enum class Kind { Locator, Record, Decoy };
    struct Piece {
        Kind kind;
        size_t entry;
        Bytes bytes;
        std::optional<size_t> at;
    };

    // The entries' own ids join the reserved list so the filler never writes their locators; the
    // later check relies on this list too.
    std::vector<std::string> reserved = options.reservedIds;
    for (const MapEntry& e : entries)
        reserved.push_back(e.humanId);

    std::vector<Piece> pieces;
    // Once a record has been cut the data must end there, so any later entry throws, even one that
    // would place nothing.
    bool cut = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MapEntry& e = entries[i];
        if (cut)
            throw std::invalid_argument("composeMap: only the last entry's record can be cut");
        for (const Character& d : e.decoysBefore)
            pieces.push_back({Kind::Decoy, i, encodeCharacter(d), {}});
        if (e.placeLocator)
            pieces.push_back({Kind::Locator, i, humanLocator(e.humanId), e.locatorAt});
        for (const Character& d : e.decoysBetween)
            pieces.push_back({Kind::Decoy, i, encodeCharacter(d), {}});
        if (e.character) {
            Character c = *e.character;
            // The case swap applies only to the local copy, so the caller's Character is
            // unchanged.
            if (e.swapNameCase)
                c.name = swapCase(c.name);
            Bytes rec = encodeCharacter(c);
            if (e.cutRecordTo) {
                // A cut length equal to the record's size also throws, so a cut always drops at
                // least one byte.
                if (*e.cutRecordTo >= rec.size())
                    throw std::invalid_argument("composeMap: a cut record must be shorter than the record");
                rec.resize(*e.cutRecordTo);
                cut = true;
            }
            pieces.push_back({Kind::Record, i, std::move(rec), e.recordAt});
        } else if (e.cutRecordTo) {
            throw std::invalid_argument("composeMap: cutRecordTo without a character");
        }
    }

    size_t fixed = 0;
    for (const Piece& p : pieces)
        fixed += p.bytes.size();
    // fixed is the total size of all pieces and budget is what remains for filler. perSlot splits
    // the budget over one gap before each piece plus a trailing one. For example, size 10000 with
    // three pieces totalling 1000 bytes gives budget 9000 and perSlot 2250.
    size_t budget = approximateSize > fixed ? approximateSize - fixed : 0;
    size_t perSlot = budget / (pieces.size() + 1);

    // Gap choices and filler content use separate sub-seeds.
    Rng rng(subSeed(seed, 0x3A9));
    Filler filler(subSeed(seed, 0xF11), reserved);
    ComposedMap m;
    m.locatorOffsets.assign(entries.size(), kNone);
    m.recordOffsets.assign(entries.size(), kNone);
    // The reservation covers the requested size plus, per gap, minGap and one item of slack.
    m.data.reserve(std::max(approximateSize, fixed) + (pieces.size() + 1) * (options.minGap + Filler::kMaxItem));

    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        size_t target;
        if (p.at) {
            // An exact offset equal to the current end is accepted and places the piece with no
            // filler before it; no minGap is enforced for exact offsets.
            if (*p.at < m.data.size())
                throw std::invalid_argument("composeMap: requested offset " + std::to_string(*p.at)
                                            + " is already used");
            target = *p.at;
        } else {
            // The gap is perSlot/2 plus rng.below(perSlot + 1), but at least minGap. With perSlot
            // 2250 it starts from 1125.
            size_t gap = std::max<size_t>(options.minGap, perSlot / 2 + rng.below(perSlot + 1));
            // Leave room for the pieces up to the next one with an exact offset.
            size_t pending = p.bytes.size(), slots = 1;
            // The look-ahead sums this piece and the following pieces up to the next one with an
            // exact offset. It then caps this gap at the remaining room split over the slots + 1
            // gaps. For example, data at 100, a 50-byte piece and a next exact offset of 1000 give
            // room 850 and one slot, so the gap is at most 425. This cap can fall below minGap.
            for (size_t k = i + 1; k < pieces.size(); ++k) {
                if (pieces[k].at) {
                    size_t room = *pieces[k].at > m.data.size() + pending ? *pieces[k].at - m.data.size() - pending : 0;
                    gap = std::min(gap, room / (slots + 1));
                    break;
                }
                pending += pieces[k].bytes.size();
                ++slots;
            }
            target = m.data.size() + gap;
        }
        // fillTo reaches the target exactly here, so the piece starts at target and at is its
        // reported offset.
        filler.fillTo(m.data, target);
        size_t at = m.data.size();
        switch (p.kind) {
        case Kind::Locator: m.locatorOffsets[p.entry] = at; break;
        case Kind::Record: m.recordOffsets[p.entry] = at; break;
        case Kind::Decoy: m.decoyOffsets.push_back(at); break;
        }
        putBytes(m.data, p.bytes);
    }
    // A cut record must end the data, so trailing filler is added only when nothing was cut.
    // Otherwise the data grows to at least minGap more bytes, or to approximateSize if that is
    // larger.
    if (!cut)
        filler.fillTo(m.data, std::max(m.data.size() + options.minGap, approximateSize));

    // The filler is built not to contain locators or markers; make sure of it,
    // since tests rely on the reported offsets being the only ones.
    const Bytes marker = characterMarker();
    // Only pieces whose bytes actually begin with the marker are expected. A record cut shorter
    // than the marker, or one built with another marker text, is not expected.
    std::vector<size_t> expectedMarkers;
    for (size_t i = 0; i < entries.size(); ++i)
        if (m.recordOffsets[i] != kNone && m.data.size() >= m.recordOffsets[i] + marker.size()
            && std::equal(marker.begin(), marker.end(), m.data.begin() + static_cast<long>(m.recordOffsets[i])))
            expectedMarkers.push_back(m.recordOffsets[i]);
    for (size_t d : m.decoyOffsets)
        if (std::equal(marker.begin(), marker.end(), m.data.begin() + static_cast<long>(d)))
            expectedMarkers.push_back(d);
    std::sort(expectedMarkers.begin(), expectedMarkers.end());
    // The found list must equal the sorted expected list exactly, so a marker formed across a
    // piece boundary by the filler also throws.
    if (findAll(m.data, marker) != expectedMarkers)
        throw std::logic_error("composeMap: a character marker turned up outside the placed records");

    // The set removes duplicate ids. The caller's reservedIds have no expected offsets, so their
    // locators must not appear at all, and neither may the id of an entry whose locator is not
    // placed.
    std::set<std::string> ids(reserved.begin(), reserved.end());
    for (const std::string& id : ids) {
        std::vector<size_t> expected;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].humanId == id && m.locatorOffsets[i] != kNone)
                expected.push_back(m.locatorOffsets[i]);
        std::sort(expected.begin(), expected.end());
        if (findAll(m.data, humanLocator(id)) != expected)
            throw std::logic_error("composeMap: the locator of '" + id + "' turned up outside its place");
    }
    return m;
}

}  // namespace samplegen

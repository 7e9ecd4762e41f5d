/*
 * Reads a save file through a bounds-checked little-endian Cursor. layout walks the uncompressed
 * header, the world length word and the chain of tagged map blocks. load builds on that result: it
 * inflates the world and the block whose name matches the header's map name. It then finds each
 * header human by its locator bytes, followed by the first later record marker whose decoded name
 * matches the expected one. Each stage of load sets the outcome it would fail with before
 * checking, so an early return names the failing stage.
 */
#include "savewalk.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace walk {

// Failure is sticky: once ok_ is false, every later read fails and returns zero or empty. pos_ >
// size is tested first so the subtraction cannot wrap after skip or seek moved past the end.
bool Cursor::need(size_t n)
{
    if (!ok_ || pos_ > b_.size() || b_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t Cursor::u8()
{
    if (!need(1))
        return 0;
    return b_[pos_++];
}

uint16_t Cursor::u16()
{
    if (!need(2))
        return 0;
    uint16_t v = static_cast<uint16_t>(b_[pos_] | b_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
}

uint32_t Cursor::u32()
{
    if (!need(4))
        return 0;
    uint32_t v = 0;
    // Byte 3 goes in first and ends up highest, so bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b_[pos_ + static_cast<size_t>(i)];
    pos_ += 4;
    return v;
}

std::string Cursor::bytes(size_t n)
{
    if (!need(n))
        return {};
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return s;
}

std::string Cursor::str()
{
    uint32_t n = u32();
    if (!ok_)
        return {};
    // A count of 64 or more fails, so strings hold at most 63 bytes.
    if (n >= 64) {
        ok_ = false;
        return {};
    }
    // The game never writes a NUL inside a string: one there is damage.
    std::string s = bytes(n);
    if (s.find('\0') != std::string::npos)
        ok_ = false;
    return s;
}

Bytes inflateFrom(const Bytes& b, size_t from, bool* complete, size_t* consumed)
{
    Bytes out;
    if (complete)
        *complete = false;
    if (from > b.size())
        return out;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return out;
    zs.next_in = const_cast<Bytef*>(b.data() + from);
    zs.avail_in = static_cast<uInt>(b.size() - from);
    unsigned char buf[16384];
    int rc;
    // Each pass drains up to 16 KiB of output. The loop ends on Z_STREAM_END, on an error, or on
    // Z_BUF_ERROR when the input runs out first. Whatever was produced is kept in every case.
    do {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    } while (rc == Z_OK);
    if (complete)
        *complete = rc == Z_STREAM_END;
    // total_in counts the compressed bytes read, which is the stream's length when complete is
    // true.
    if (consumed)
        *consumed = zs.total_in;
    inflateEnd(&zs);
    return out;
}

std::string fold(const std::string& s)
{
    std::string out = s;
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Only ASCII a-z and bytes 0xE0-0xFF shift down by 32, so 0xE0 becomes 0xC0. 0xB8 maps to
        // 0xA8, and every other byte stays as is.
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        else if (c >= 0xE0)
            c = static_cast<unsigned char>(c - 32);
        else if (c == 0xB8)
            c = 0xA8;
        ch = static_cast<char>(c);
    }
    return out;
}

Layout layout(const Bytes& file)
{
    Layout l;
    Cursor c(file);
    l.tag = c.bytes(4);
    if (!c.ok() || l.tag != "ErSg")
        return l;
    l.headerWord = c.u32();
    l.title = c.str();
    l.titleFlag = c.u8();
    l.mapName = c.str();
    l.mapNameFlag = c.u8();
    for (uint16_t& v : l.savedAt)
        v = c.u16();
    // The result is captured before the skip because skip does not check bounds. A skip past the
    // end then makes the following u32 fail through need.
    bool ok = c.ok();
    c.skip(19200);
    if (ok) {
        uint32_t count = c.u32();
        // Reading stops at the first entry that fails, and that entry is not pushed, so humanIds
        // and humanFlags keep equal length.
        for (uint32_t i = 0; c.ok() && i < count; ++i) {
            std::string id = c.str();
            uint8_t flag = c.u8();
            if (!c.ok())
                break;
            l.humanIds.push_back(id);
            l.humanFlags.push_back(flag);
        }
    }
    // headerOk needs the full human list. headerEnd is where the world length word starts, and
    // load inflates from headerEnd + 4.
    l.headerOk = ok && c.ok();
    l.headerEnd = c.pos();
    if (!l.headerOk)
        return l;

    l.worldLength = c.u32();
    l.worldLengthOk = c.ok();
    if (!l.worldLengthOk)
        return l;
    // Map blocks follow the world data directly. Each is read with a fresh cursor, so one failed
    // read does not stick. The chain ends at the first offset lacking an ErMp tag or a readable
    // block header.
    size_t next = c.pos() + l.worldLength;
    for (;;) {
        Cursor b(file, next);
        // This is set before the tag is read, so after the loop it holds the offset that ended the
        // chain, e.g. one past the last block's data.
        l.sequenceEnd = next;
        std::string tag = b.bytes(4);
        if (!b.ok() || tag != "ErMp")
            break;
        Block blk;
        blk.start = next;
        blk.name = b.str();
        blk.nameFlag = b.u8();
        blk.length = b.u32();
        if (!b.ok())
            break;
        blk.dataStart = b.pos();
        l.blocks.push_back(blk);
        next = blk.end();
    }
    return l;
}

std::optional<Record> recordAt(const Bytes& data, size_t at)
{
    Cursor c(data, at);
    Record r;
    // The prefix is the 12-byte marker with its flag, three words around money, the name and its
    // flag: 12 + 12 + 4 + n + 1 = 29 + n bytes, which is where attributes begin.
    c.str();  // marker
    c.u8();
    c.u32();
    r.money = c.i32();
    c.u32();
    r.name = c.str();
    c.u8();
    // This fails when the name count is 64 or more, the name contains NUL, or the prefix runs past
    // the end.
    if (!c.ok())
        return std::nullopt;
    size_t n = r.name.size();
    // Fixed offsets from the record's start from here on.
    auto i32At = [&](size_t off) {
        Cursor f(data, at + off);
        int32_t v = f.i32();
        return f.ok() ? std::optional<int32_t>(v) : std::nullopt;
    };
    // Abilities end at 209 + n + 39 = 248 + n, so this one check covers every fixed read below,
    // and each i32At result dereferenced holds a value.
    if (at + 248 + n > data.size())
        return std::nullopt;
    for (int i = 0; i < 6; ++i)
        r.attributes[i] = *i32At(29 + n + 4 * static_cast<size_t>(i));
    r.level = *i32At(61 + n);
    r.experience = *i32At(65 + n);
    r.moneyCopy = *i32At(97 + n);
    for (int i = 0; i < 10; ++i)
        r.skills[i] = *i32At(109 + n + 4 * static_cast<size_t>(i));
    std::memcpy(r.traits, data.data() + at + 199 + n, 10);
    std::memcpy(r.abilities, data.data() + at + 209 + n, 39);
    return r;
}

const char* toString(Outcome o)
{
    switch (o) {
    case Outcome::Loaded: return "Loaded";
    case Outcome::NotASave: return "NotASave";
    case Outcome::HeaderBad: return "HeaderBad";
    case Outcome::NoWorldLength: return "NoWorldLength";
    case Outcome::VarListBad: return "VarListBad";
    case Outcome::UnknownHuman: return "UnknownHuman";
    case Outcome::LocatorMissing: return "LocatorMissing";
    case Outcome::NoCharacter: return "NoCharacter";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

std::vector<size_t> occurrences(const Bytes& hay, const Bytes& needle, size_t from)
{
    std::vector<size_t> out;
    if (needle.empty() || hay.size() < needle.size())
        return out;
    // The first-byte test only saves a memcmp per offset. A from past the end yields no
    // iterations.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (hay[i] == needle[0] && std::memcmp(hay.data() + i, needle.data(), needle.size()) == 0)
            out.push_back(i);
    return out;
}

namespace {

bool readList(Cursor& c, int32_t& count, std::vector<Var>& vars)
{
    // A negative count reads no entries and still succeeds.
    count = c.i32();
    if (!c.ok())
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Var v;
        v.kind = c.u32();
        v.value = c.i32();
        v.text = c.str();
        c.u8();
        v.name = c.str();
        c.u8();
        if (!c.ok())
            return false;
        // Names are compared exactly, not folded. A later duplicate is still read in full so the
        // cursor stays aligned, but only the first is kept, while count keeps the number as read.
        bool dup = false;
        for (const Var& w : vars)
            dup = dup || w.name == v.name;
        if (!dup)
            vars.push_back(v);
    }
    return true;
}

}  // namespace

Bytes locatorOf(const std::string& id)
{
    // 01, length, identifier, 00, two zero words
    Bytes b(14 + id.size(), 0);
    b[0] = 1;
    b[1] = static_cast<uint8_t>(id.size());
    std::copy(id.begin(), id.end(), b.begin() + 5);
    return b;
}

// A length word of 7, seven letters and a trailing zero byte: the first string and flag byte that
// recordAt reads.
const Bytes kRecordMarker = {7, 0, 0, 0, 'e', 'x', 't', 'm', 'r', 'o', 'b', 0};

Loaded load(const Bytes& file, const std::map<std::string, std::string>& humans)
{
    Loaded r;
    r.layout = layout(file);
    const Layout& l = r.layout;
    // The outcome stays NotASave from the default; each later stage sets its own outcome before
    // checking.
    if (l.tag != "ErSg")
        return r;
    r.outcome = Outcome::HeaderBad;
    if (!l.headerOk)
        return r;
    r.outcome = Outcome::NoWorldLength;
    if (!l.worldLengthOk)
        return r;

    // The world stream starts right after the four-byte length word that begins at headerEnd.
    r.world = inflateFrom(file, l.headerEnd + 4);
    Cursor w(r.world);
    r.outcome = Outcome::VarListBad;
    if (!readList(w, r.localCount, r.localVars) || !readList(w, r.globalCount, r.globalVars))
        return r;
    r.worldRestOffset = w.pos();

    // Only the first block whose folded name equals the folded map name is inflated. With no
    // match, no human is searched and the result is NoCharacter.
    for (const Block& b : l.blocks) {
        if (fold(b.name) != fold(l.mapName) || r.hasCurrentMap)
            continue;
        r.currentMap = inflateFrom(file, b.dataStart);
        r.hasCurrentMap = true;
    }
    if (r.hasCurrentMap) {
        for (const std::string& id : l.humanIds) {
            std::string expected;
            // std::map iterates in key order and a later match overwrites, so among keys equal
            // without case, the last in order wins.
            for (const auto& [key, name] : humans)
                if (fold(key) == fold(id))
                    expected = name;
            if (expected.empty()) {
                r.outcome = Outcome::UnknownHuman;
                return r;
            }
            std::vector<size_t> loc = occurrences(r.currentMap, locatorOf(id));
            if (loc.empty()) {
                r.outcome = Outcome::LocatorMissing;
                return r;
            }
            // Markers from the locator on; a rejected one is skipped whole.
            size_t from = loc[0];
            for (;;) {
                std::vector<size_t> m = occurrences(r.currentMap, kRecordMarker, from);
                if (m.empty())
                    break;
                std::optional<Record> rec = recordAt(r.currentMap, m[0]);
                if (rec && fold(rec->name) == fold(expected)) {
                    r.characters.push_back(*rec);
                    r.characterOffsets.push_back(m[0]);
                    break;
                }
                from = m[0] + kRecordMarker.size();
            }
        }
    }
    // One found character is enough for Loaded, even if other humans matched none.
    r.outcome = r.characters.empty() ? Outcome::NoCharacter : Outcome::Loaded;
    return r;
}

std::optional<std::string> Ini::get(const std::string& section, const std::string& key) const
{
    // Sections are stored under folded names. Keys are compared folded one by one, and the first
    // match wins.
    auto it = sections.find(fold(section));
    if (it == sections.end())
        return std::nullopt;
    for (const auto& [k, v] : it->second)
        if (fold(k) == fold(key))
            return v;
    return std::nullopt;
}

Ini parseIni(const std::string& text)
{
    Ini ini;
    auto trim = [](std::string s) {
        size_t a = 0, b = s.size();
        // Every byte up to 0x20 is dropped, including the carriage return of CRLF lines.
        while (a < b && static_cast<unsigned char>(s[a]) <= 0x20)
            ++a;
        while (b > a && static_cast<unsigned char>(s[b - 1]) <= 0x20)
            --b;
        return s.substr(a, b - a);
    };
    std::string section;
    bool inSection = false;
    size_t pos = 0;
    // Using <= lets a last line without a newline through; pos then becomes size + 1 to end the
    // loop. Text "a\n" yields the lines "a" and an empty one.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = fold(line.substr(1, line.size() - 2));
            inSection = true;
            // This creates the section even if no key follows.
            ini.sections[section];
            continue;
        }
        // Lines before the first section header are ignored.
        if (!inSection)
            continue;
        // A line without '=' is taken whole as the key, with an empty value.
        size_t eq = line.find('=');
        std::string key = trim(line.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : trim(line.substr(eq + 1));
        auto& entries = ini.sections[section];
        bool repeated = false;
        for (const auto& [k, v] : entries)
            repeated = repeated || fold(k) == fold(key);
        // Repeats are named by folded section and the key as written; the first value stays.
        if (repeated)
            ini.repeatedKeys.push_back(section + "/" + key);
        else
            entries.emplace_back(key, value);
    }
    return ini;
}

}  // namespace walk

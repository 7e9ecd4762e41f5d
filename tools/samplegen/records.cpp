/*
 * Encodes the pieces of a sample save: character records, script variables and counted variable
 * lists, human locators and the record marker. It also builds random but consistent characters and
 * sorts variable lists by name with duplicates dropped. The zlib wrappers compress and decompress
 * data of any size by feeding the stream at most 1 GiB per call.
 */
#include "samplegen/records.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

namespace samplegen {

size_t characterRecordSize(const Character& c)
{
    // This mirrors encodeCharacter. The marker string takes 4 bytes of length, its text and a flag
    // byte; the three u32 fields after it take 12; the name string takes 4, its text and a flag.
    // The 219 bytes that follow must change whenever the sizes of the fixed arrays in Character
    // change.
    return 4 + c.marker.size() + 1 + 12 + 4 + c.name.size() + 1 + 219;
}

Bytes encodeCharacter(const Character& c)
{
    Bytes out;
    out.reserve(characterRecordSize(c));
    // Fields are written in record order, so a record begins with its marker string. With the
    // marker "extmrob" and flag 0 that equals characterMarker().
    putString(out, c.marker, c.markerFlag);
    putU32(out, c.opaque1);
    putI32(out, c.money);
    putU32(out, c.opaque2);
    putString(out, c.name, c.nameFlag);
    for (int32_t a : c.attributes)
        putI32(out, a);
    putU32(out, c.opaque3);
    putU32(out, c.opaque4);
    putI32(out, c.level);
    putI32(out, c.experience);
    putI32(out, c.nextLevelExperience);
    putI32(out, c.skillPoints);
    putU32(out, c.opaque5);
    putI32(out, c.abilityPoints);
    putU32(out, c.opaque6);
    putU32(out, c.opaque7);
    putU32(out, c.opaque8);
    putI32(out, c.moneyCopy);
    putU32(out, c.opaque9);
    putU32(out, c.opaque10);
    for (int32_t s : c.skills)
        putI32(out, s);
    for (uint32_t o : c.opaqueTable)
        putU32(out, o);
    // The byte arrays are appended raw, with no length prefix.
    out.insert(out.end(), c.skillMarks.begin(), c.skillMarks.end());
    out.insert(out.end(), c.traits.begin(), c.traits.end());
    out.insert(out.end(), c.abilities.begin(), c.abilities.end());
    return out;
}

Character randomCharacter(const std::string& name, uint64_t seed)
{
    // The sub-seed keeps this stream apart from other uses of the same seed.
    Rng r(subSeed(seed, 0xC4A2));
    Character c;
    c.name = name;
    c.opaque1 = static_cast<uint32_t>(r.range(1, 4));
    c.money = static_cast<int32_t>(r.range(0, 60000));
    c.opaque2 = static_cast<uint32_t>(r.range(0, 900));
    for (int32_t& a : c.attributes)
        a = static_cast<int32_t>(r.range(3, 12));
    c.opaque3 = static_cast<uint32_t>(r.range(0, 3));
    c.opaque4 = static_cast<uint32_t>(r.range(0, 100));
    c.level = static_cast<int32_t>(r.range(1, 25));
    // For level L, next is L(L+1)·500 and experience lies between L(L-1)·500 and that plus L·999.
    // For L = 3 these are 6000 and 3000 to 5997. Since 999L < 1000L, experience always stays below
    // the next level's threshold.
    c.nextLevelExperience = c.level * (c.level + 1) * 500;
    c.experience = c.level * (c.level - 1) * 500 + static_cast<int32_t>(r.range(0, c.level * 999));
    c.skillPoints = static_cast<int32_t>(r.range(0, 30));
    c.opaque5 = static_cast<uint32_t>(r.range(0, 10));
    c.abilityPoints = static_cast<int32_t>(r.range(0, 4));
    c.opaque6 = static_cast<uint32_t>(r.range(0, 1));
    c.opaque7 = static_cast<uint32_t>(r.range(0, 250));
    c.opaque8 = r.chance(500) ? 0 : static_cast<uint32_t>(r.next());
    // The copy always equals money.
    c.moneyCopy = c.money;
    c.opaque9 = static_cast<uint32_t>(r.range(0, 5));
    c.opaque10 = static_cast<uint32_t>(r.range(0, 65535));
    for (int32_t& s : c.skills)
        s = static_cast<int32_t>(r.range(0, 100));
    for (uint32_t& o : c.opaqueTable)
        o = static_cast<uint32_t>(r.range(0, 40));
    for (uint8_t& m : c.skillMarks)
        m = r.chance(150) ? 1 : 0;
    for (uint8_t& t : c.traits)
        t = r.chance(250) ? 1 : 0;
    for (uint8_t& a : c.abilities)
        a = r.chance(200) ? 1 : 0;
    return c;
}

Variable numberVariable(const std::string& name, int32_t value)
{
    // Sixteen bytes hold any int32 in decimal, the longest being "-2147483648".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return Variable{0, value, buf, name};
}

Variable stringVariable(const std::string& name, const std::string& text)
{
    // The value follows the text the way strtoul reads it (base 10, 0 when the
    // text is no number), truncated to 32 bits.
    unsigned long v = std::strtoul(text.c_str(), nullptr, 10);
    // For example, "42abc" gives 42 and "abc" gives 0. "-1" wraps in strtoul to the largest
    // unsigned long, whose low 32 bits are all ones, and is stored as -1.
    return Variable{1, static_cast<int32_t>(static_cast<uint32_t>(v)), text, name};
}

Bytes encodeVariable(const Variable& v)
{
    Bytes out;
    // The 18 bytes are the kind and value (8) plus two strings, each with a 4-byte length and a
    // flag byte (10).
    out.reserve(18 + v.text.size() + v.name.size());
    putU32(out, v.kind);
    putI32(out, v.value);
    putString(out, v.text, v.textFlag);
    putString(out, v.name, v.nameFlag);
    return out;
}

Bytes encodeVarList(const std::vector<Variable>& vars, std::optional<int32_t> countOverride)
{
    Bytes out;
    // countOverride lets a list state a count that differs from the number of variables actually
    // written.
    putI32(out, countOverride ? *countOverride : static_cast<int32_t>(vars.size()));
    for (const Variable& v : vars)
        putBytes(out, encodeVariable(v));
    return out;
}

std::vector<Variable> sortedUnique(const std::vector<Variable>& vars)
{
    // Bytes are compared as unsigned, so Windows-1251 letters at 0x80 and above sort after ASCII.
    auto less = [](const Variable& a, const Variable& b) {
        return std::lexicographical_compare(
            a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    };
    std::vector<Variable> out = vars;
    // The stable sort keeps equal names in input order, so unique keeps the first variable given
    // for each name.
    std::stable_sort(out.begin(), out.end(), less);
    out.erase(
        std::unique(out.begin(), out.end(), [](const Variable& a, const Variable& b) { return a.name == b.name; }),
        out.end());
    return out;
}

// The layout is 1, the id's length, the id, 0 and two zero u32s: the same shape as a Filler object
// entry, differing only in the name.
Bytes humanLocator(const std::string& id)
{
    Bytes out;
    putU8(out, 1);
    putU32(out, static_cast<uint32_t>(id.size()));
    putText(out, id);
    putU8(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    return out;
}

Bytes characterMarker()
{
    Bytes out;
    putString(out, "extmrob", 0);
    return out;
}

Bytes zlibCompress(const Bytes& data, int level)
{
    z_stream zs{};
    // windowBits 15 selects the zlib header and trailer, and memLevel 9 uses the most memory.
    if (deflateInit2(&zs, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // The buffer starts at deflateBound plus slack and is doubled as needed below.
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 64);
    size_t inPos = 0;
    int rc = Z_OK;
    do {
        // Feed at most 1 GiB per call: the stream counters are 32-bit.
        size_t chunk = std::min<size_t>(data.size() - inPos, size_t(1) << 30);
        zs.next_in = const_cast<Bytef*>(data.data() + inPos);
        zs.avail_in = static_cast<uInt>(chunk);
        bool last = inPos + chunk == data.size();
        do {
            // At least 64 KiB stays free before each deflate call.
            if (zs.total_out + 65536 > out.size())
                out.resize(out.size() * 2 + 65536);
            zs.next_out = out.data() + zs.total_out;
            zs.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - zs.total_out, size_t(1) << 30));
            rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                throw std::runtime_error("deflate failed");
            }
        } while (zs.avail_out == 0 || (last && rc != Z_STREAM_END));
        inPos += chunk;
    } while (inPos < data.size());
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

Bytes zlibDecompress(const Bytes& compressed, size_t* consumed)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw std::runtime_error("inflateInit failed");
    Bytes out;
    unsigned char buf[65536];
    size_t inPos = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0) {
            size_t chunk = std::min<size_t>(compressed.size() - inPos, size_t(1) << 30);
            // Input ran out before Z_STREAM_END, so the stream is incomplete.
            if (chunk == 0) {
                inflateEnd(&zs);
                throw std::runtime_error("zlib stream is cut off");
            }
            zs.next_in = const_cast<Bytef*>(compressed.data() + inPos);
            zs.avail_in = static_cast<uInt>(chunk);
            inPos += chunk;
        }
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw std::runtime_error("zlib stream is damaged");
        }
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    }
    if (consumed)
        *consumed = inPos - zs.avail_in;
    inflateEnd(&zs);
    return out;
}

}  // namespace samplegen

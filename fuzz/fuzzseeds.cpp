// vesk-fuzz-seeds: writes the starting corpora of the fuzz targets, built by
// the sample-save generator, into OUT/<target>/ (one file per seed).
// Usage: vesk-fuzz-seeds OUT SETTINGS_FILE
#include "samplegen/samplegen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace samplegen;

namespace {

bool put(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

Bytes prefix(const Bytes& bytes, size_t n)
{
    return Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(n, bytes.size())));
}

// Small demo saves keep every execution of the whole-save target quick.
Save smallDemo(uint64_t seed)
{
    DemoOptions o;
    o.mapBytes = 6 << 10;
    o.variables = 12;
    o.mapBlocks = 2;
    return demoSave(seed, o);
}

// The input of the savedata target: the humans, the decoded world data and
// the decoded current map of a generated save.
Bytes decodedParts(const Save& save)
{
    Bytes input;
    putU8(input, uint8_t(save.humanIds.size()));
    for (const std::string& id : save.humanIds) {
        putU8(input, uint8_t(id.size()));
        putText(input, id);
    }
    const Bytes world = worldData(save);
    putU32(input, uint32_t(world.size()));
    putBytes(input, world);
    if (const auto current = currentMapIndex(save))
        putBytes(input, save.maps[*current].data);
    return input;
}

void saveSeeds(const fs::path& out, bool& ok)
{
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        const Save save = smallDemo(seed);
        const EncodedSave encoded = encode(save);
        const std::string name = "demo" + std::to_string(seed);
        ok = put(out / "saveload", name, encoded.bytes) && ok;
        ok = put(out / "compare", name, encoded.bytes) && ok;
        ok = put(out / "roundtrip", name, encoded.bytes) && ok;
        // The header target needs the header and the world length only.
        ok = put(out / "saveheader", name, prefix(encoded.bytes, encoded.headerEnd + 4)) && ok;
        ok = put(out / "savedata", name, decodedParts(save)) && ok;
        ok = put(out / "varlist", name + "-local", encodeVarList(save.localVars)) && ok;
        ok = put(out / "varlist", name + "-global", encodeVarList(save.globalVars)) && ok;
    }
    std::set<Bytes> decodedSeen;
    for (const BrokenInfo& info : brokenKinds()) {
        const Save save = brokenSave(info.kind, 7);
        const EncodedSave encoded = encode(save);
        ok = put(out / "saveload", info.name, encoded.bytes) && ok;
        ok = put(out / "roundtrip", info.name, encoded.bytes) && ok;
        ok = put(out / "saveheader", info.name, prefix(encoded.bytes, encoded.headerEnd + 4)) && ok;
        // Many kinds differ only in the header; their decoded parts are written once.
        if (save.humanIds.size() <= 8 && !save.worldDataOverride && currentMapIndex(save)) {
            const Bytes parts = decodedParts(save);
            if (decodedSeen.insert(parts).second)
                ok = put(out / "savedata", info.name, parts) && ok;
        }
        if (info.kind == Broken::UnsortedDuplicateVars || info.kind == Broken::ZeroNegativeCounts
            || info.kind == Broken::Strings63 || info.kind == Broken::VarName64 || info.kind == Broken::NulInVarName
            || info.kind == Broken::NulInVarText)
            ok = put(out / "varlist", info.name, encodeVarList(save.localVars, save.localCountOverride)) && ok;
    }
}

// The input of the charactersearch target: the humans with their names, a
// piece size and the decoded current map.
Bytes searchInput(const Save& save, uint8_t piece)
{
    Bytes input;
    putU8(input, uint8_t(save.humanIds.size()));
    for (const std::string& id : save.humanIds) {
        putU8(input, uint8_t(id.size()));
        putText(input, id);
        const std::string name = cp1251(humanName(id));
        putU8(input, uint8_t(name.size()));
        putText(input, name);
    }
    putU8(input, piece);
    if (const auto current = currentMapIndex(save))
        putBytes(input, save.maps[*current].data);
    return input;
}

void searchSeeds(const fs::path& out, bool& ok)
{
    uint8_t piece = 0;
    for (Broken kind : {Broken::DecoyRecords, Broken::WindowStraddle, Broken::MissingRecord, Broken::RecordNameCase,
                        Broken::RecordCutOffPartial, Broken::NulNameDecoy, Broken::LocatorMissing}) {
        const Save save = brokenSave(kind, 7);
        if (save.humanIds.size() <= 8 && currentMapIndex(save))
            ok = put(out / "charactersearch", brokenInfo(kind).name, searchInput(save, piece)) && ok;
        piece = uint8_t(piece * 7 + 3);
    }
}

void characterSeeds(const fs::path& out, bool& ok)
{
    uint64_t seed = 1;
    for (const Human& human : knownHumans()) {
        const Character c = randomCharacter(cp1251(humanName(human.id)), seed++);
        ok = put(out / "character", human.id, encodeCharacter(c)) && ok;
    }
    Character odd = randomCharacter(std::string(63, 'x'), 99);
    odd.markerFlag = 1;
    odd.nameFlag = 1;
    odd.moneyCopy = odd.money + 1;
    ok = put(out / "character", "odd", encodeCharacter(odd)) && ok;
    // A name that goes on after a NUL byte: never the character it starts with.
    const Character nulName = randomCharacter(cp1251(humanName("hero")) + std::string("\0xyz", 4), 98);
    ok = put(out / "character", "nul-name", encodeCharacter(nulName)) && ok;
}

void settingsSeeds(const fs::path& out, const char* settingsFile, bool& ok)
{
    std::ifstream in(settingsFile, std::ios::binary);
    const Bytes shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (shipped.empty()) {
        std::fprintf(stderr, "vesk-fuzz-seeds: cannot read %s\n", settingsFile);
        ok = false;
    }
    ok = put(out / "inifile", "shipped", shipped) && ok;
    ok = put(out / "catalogue", "shipped", shipped) && ok;
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    ok = put(out / "inifile", "crlf", text("[humans]\r\nhero=\xc3\xe5\xf0\xee\xe9\r\n; note\r\nkey = 'quoted'\r\n"))
        && ok;
    // Code page 866 box-drawing and letters make the reader take the file as DOS text.
    ok = put(out / "inifile", "nul", Bytes{'[', 'h', 'u', 'm', 'a',  'n', 's', ']', '\n', 'h', 'e', 'r', 'o',
                                           '=', 'A', 0,   'x', '\n', 'l', 'i', 's', 'a',  '=', 'L', '\n'})
        && ok;
    ok = put(out / "inifile", "dos", text("[\x8f\xe0\xa8\xac\xa5\xe0]\n\xab\xa0=\"\xa1\"\n[empty]\n[]\nlast")) && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: vesk-fuzz-seeds OUT SETTINGS_FILE\n", stderr);
        return 2;
    }
    const fs::path out = argv[1];
    bool ok = true;
    saveSeeds(out, ok);
    characterSeeds(out, ok);
    searchSeeds(out, ok);
    settingsSeeds(out, argv[2], ok);
    if (!ok)
        std::fprintf(stderr, "vesk-fuzz-seeds: could not write every seed into %s\n", argv[1]);
    return ok ? 0 : 1;
}

// Compares the one-pass search of a decoded map with the per-human passes:
// both must find the same locators and records for every human, whatever
// pieces the data arrives in.
// Input: u8 human count, per human u8 length + identifier and u8 length +
// expected name, u8 piece size (times 61 bytes, 0: the whole map at once),
// and the decoded map as the rest.
#include "charactersearch.h"
#include "fuzzinput.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool take(const uint8_t*& data, size_t& size, size_t n, std::string& out)
{
    if (size < n)
        return false;
    out.assign(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return true;
}

bool takeText(const uint8_t*& data, size_t& size, std::string& out)
{
    std::string length;
    return take(data, size, 1, length) && take(data, size, uint8_t(length[0]), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string count, piece;
    if (!take(data, size, 1, count))
        return 0;
    std::vector<rString> ids, names;
    for (int i = 0; i < uint8_t(count[0]) % 9; ++i) {
        std::string id, name;
        if (!takeText(data, size, id) || !takeText(data, size, name))
            return 0;
        // Texts of a save end at a NUL byte.
        ids.emplace_back(id.c_str());
        names.emplace_back(name.c_str());
    }
    if (!take(data, size, 1, piece))
        return 0;
    const size_t step = uint8_t(piece[0]) ? size_t(uint8_t(piece[0])) * 61 : size + 1;

    const rString path = inputFile(data, size, "map");
    rDosStream map;
    if (path.isEmpty() || !map.open(path, omReadOnly))
        return 0;
    CharacterScan scan(ids);
    for (size_t at = 0; at < size; at += step)
        scan.feed(data + at, std::min(step, size - at));
    if (scan.overflowed())
        std::abort();  // a fuzz input cannot hold that many markers
    for (size_t i = 0; i < ids.size(); ++i) {
        const CharacterPlace byPasses = findCharacterByPasses(map, ids[i], names[i]);
        const CharacterPlace oneScan = scan.place(uint32_t(i), map, names[i]);
        if (!(byPasses == oneScan))
            std::abort();
    }
    return 0;
}

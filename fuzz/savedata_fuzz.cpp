// Loads a whole save built around arbitrary decoded data. Mutating a save file
// directly rarely gets past its zlib checksums, so this target takes the
// decoded world data (the variable lists) and the decoded current map (human
// entries and character records) from the input and packs them into a save
// with a valid header and valid zlib streams.
// Input: u8 human count, per human u8 length + identifier, u32 length of the
// world data, the world data, and the current map's data as the rest.
#include "dsave.h"
#include "fuzzinput.h"
#include "fuzzcatalogue.h"
#include "rarcstrm.h"

#include <cstdlib>

#include <string>
#include <zlib.h>

namespace {

constexpr char kMapName[] = "lev_fuzz.lvl";

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool take(size_t n, std::string& out)
    {
        if (size_ - at_ < n)
            return false;
        out.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }
    bool takeU8(uint32_t& v)
    {
        std::string b;
        if (!take(1, b))
            return false;
        v = uint8_t(b[0]);
        return true;
    }
    bool takeU32(uint32_t& v)
    {
        std::string b;
        if (!take(4, b))
            return false;
        v = uint8_t(b[0]) | uint8_t(b[1]) << 8 | uint8_t(b[2]) << 16 | uint32_t(uint8_t(b[3])) << 24;
        return true;
    }
    std::string rest()
    {
        std::string out(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

void putString(std::string& out, const std::string& text)
{
    putU32(out, uint32_t(text.size()));
    out += text;
    out.push_back('\0');  // the flag byte
}

bool putCompressed(std::string& out, const std::string& data)
{
    uLongf length = compressBound(uLong(data.size()));
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), 1)
        != Z_OK)
        return false;
    packed.resize(length);
    putU32(out, uint32_t(packed.size()));
    out += packed;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    uint32_t humans = 0;
    if (!input.takeU8(humans) || humans > 8)
        return 0;
    std::string file = "ErSg";
    putU32(file, 0);
    putString(file, "fuzz");
    putString(file, kMapName);
    file.append(16 + 19200, '\0');  // save time, picture
    putU32(file, humans);
    for (uint32_t i = 0; i < humans; ++i) {
        uint32_t length = 0;
        std::string id;
        if (!input.takeU8(length) || length > 63 || !input.take(length, id))
            return 0;
        putString(file, id);
    }
    uint32_t worldLength = 0;
    std::string world;
    if (!input.takeU32(worldLength) || !input.take(worldLength, world))
        return 0;
    if (!putCompressed(file, world))
        return 0;
    file += "ErMp";
    putString(file, kMapName);
    if (!putCompressed(file, input.rest()))
        return 0;
    file += "ErEn";

    rMemoryStream stream(0, 65536);
    fillMemoryStream(stream, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    dSave save(rString("fuzz.sav"), 0);
    const bool loaded = save.Load(stream, fuzzCatalogue());
    if (loaded) {
        rString text;
        save.Describe(text, true, fuzzCatalogue());
    }
    // With zlib as the only inflater the same save loads or fails alike.
    if (rInflateStream::fastInflaterBuiltIn()) {
        stream.clearError();
        stream.seek(0, 0);
        rInflateStream::setZlibOnly(true);
        dSave second(rString("fuzz.sav"), 0);
        const bool loadedAgain = second.Load(stream, fuzzCatalogue());
        rInflateStream::setZlibOnly(false);
        if (loadedAgain != loaded || second.errorCode() != save.errorCode()
            || second.characterCount() != save.characterCount())
            std::abort();
    }
    return 0;
}

/*
 * Reads whole files as raw bytes, parses the shipped settings file once and exposes its humans
 * section, and makes a throwaway directory for tests.
 */
#include "support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {

std::string readTextFile(const std::string& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened throws rather than
    // giving empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

walk::Bytes readFile(const std::string& path)
{
    std::string s = readTextFile(path);
    return walk::Bytes(s.begin(), s.end());
}

const walk::Ini& shippedIni()
{
    // Parsed on first use and shared afterwards. If reading throws, the next call tries again.
    static const walk::Ini ini = walk::parseIni(readTextFile(VESK_SETTINGS_FILE));
    return ini;
}

std::map<std::string, std::string> shippedHumans()
{
    std::map<std::string, std::string> out;
    // parseIni stores section names folded, hence the upper-case name.
    auto it = shippedIni().sections.find("HUMANS");
    if (it != shippedIni().sections.end())
        for (const auto& [k, v] : it->second)
            out[k] = v;
    return out;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-samplegen-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place in the string's buffer, so pattern then holds the
    // created path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace support

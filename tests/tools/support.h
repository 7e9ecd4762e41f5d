// Helpers shared by the generator's tests.
#pragma once

#include <map>
#include <string>

#include "savewalk.h"

namespace support {

// The shipped settings file, read from the source tree.
const walk::Ini& shippedIni();
// Its section "humans": identifier -> character name (Windows-1251).
std::map<std::string, std::string> shippedHumans();
std::string readTextFile(const std::string& path);
walk::Bytes readFile(const std::string& path);

// A fresh folder under the temporary directory, removed with its contents at
// destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace support

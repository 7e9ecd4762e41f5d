#pragma once
// Sets a file's last-write time (seconds since 1970), on either system.
#include <cstdint>
#include <string>

namespace samplegen {
bool setModifiedTime(const std::string& path, int64_t seconds);
}

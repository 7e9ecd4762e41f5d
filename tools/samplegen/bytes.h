// Byte buffers, little-endian writers and the deterministic random source of
// the sample-save generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace samplegen {

using Bytes = std::vector<uint8_t>;

// "No such offset" in the offset lists the generator reports.
inline constexpr size_t kNone = static_cast<size_t>(-1);

inline void putU8(Bytes& out, uint8_t v)
{
    out.push_back(v);
}

inline void putU16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putI32(Bytes& out, int32_t v)
{
    putU32(out, static_cast<uint32_t>(v));
}

inline void putBytes(Bytes& out, const Bytes& b)
{
    out.insert(out.end(), b.begin(), b.end());
}

inline void putText(Bytes& out, std::string_view s)
{
    out.insert(out.end(), s.begin(), s.end());
}

// A length-prefixed string followed by its flag byte. Any length is written,
// also the over-long ones a reader must refuse.
inline void putString(Bytes& out, std::string_view s, uint8_t flag)
{
    putU32(out, static_cast<uint32_t>(s.size()));
    putText(out, s);
    out.push_back(flag);
}

inline uint32_t getU32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// splitmix64: small, fast, and the same on every platform and compiler, which
// std:: distributions are not. Everything the generator makes derives from it.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [0, n); 0 when n is 0.
    uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
    // In [lo, hi], both included.
    int64_t range(int64_t lo, int64_t hi)
    {
        return lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo) + 1));
    }
    bool chance(unsigned perMille) { return below(1000) < perMille; }
    template <class T>
    const T& pick(const std::vector<T>& v)
    {
        return v[below(v.size())];
    }

private:
    uint64_t state_;
};

// Derives an independent seed for one part of a product from the product's seed,
// so that changing one part does not shift the random values of the others.
inline uint64_t subSeed(uint64_t seed, uint64_t salt)
{
    Rng r(seed ^ (salt * 0xD1B54A32D192ED03ull));
    r.next();
    return r.next();
}

}  // namespace samplegen

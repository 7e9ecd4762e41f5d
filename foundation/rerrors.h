#pragma once
// Error codes of the library: bits 31-24 class, 23-16 level, 15-0 number.
// Codes of one class interact (the higher level is the graver error);
// codes of different classes never do.
#include <cstdint>

constexpr uint32_t erDeflate = 0x01052710;      // compression stream
constexpr uint32_t erInflate = 0x01052711;      // decompression stream
constexpr uint32_t erStreamRead = 0x010F2714;   // read failure, string or line over its limit
constexpr uint32_t erStreamEof = 0x010A2715;    // end of data
constexpr uint32_t erStreamWrite = 0x01142716;  // short write
constexpr uint32_t erStreamSeek = 0x01192717;   // bad seek
constexpr uint32_t erStreamClose = 0x011E2718;  // close failure
constexpr uint32_t erStreamOpen = 0x011E2719;   // open failure
constexpr uint32_t erArrayIndex = 0x020A2725;   // index out of range
constexpr uint32_t erInsufMemory = 0x030A2726;  // allocation failed

constexpr uint32_t errorClass(uint32_t code)
{
    return code >> 24;
}
constexpr uint32_t errorLevel(uint32_t code)
{
    return (code >> 16) & 0xFF;
}
constexpr uint32_t errorNumber(uint32_t code)
{
    return code & 0xFFFF;
}

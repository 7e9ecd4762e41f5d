#pragma once
// What the two halves of the Windows platform layer share: the conversion of
// the program's UTF-8 paths to the wide paths of the Win32 calls and back.
// Included by rplatform_win32*.cpp only.
#include <string>

namespace platform::win32 {

// UTF-8 to UTF-16 and back; false (ERROR_NO_UNICODE_TRANSLATION set) for
// bytes that are not UTF-8.
bool toWide(const char* text, std::wstring& wide);
std::string toUtf8(const wchar_t* wide, size_t length);
std::string toUtf8(const std::wstring& wide);

// The wide path for a Win32 call: both separators accepted, "." and ".."
// resolved, a long path given the \\?\ form (\\?\UNC\ for a share). False,
// with the reason set, for a name Windows cannot hold: a reserved device name
// (CON, NUL, COM1, ...), a name ending in a dot or a space, or bytes that are
// not UTF-8.
bool widePath(const char* path, std::wstring& wide);

// A path from Windows as the program keeps it: UTF-8 with '/' separators,
// without the \\?\ prefix.
std::string programPathOf(const std::wstring& wide);

}  // namespace platform::win32

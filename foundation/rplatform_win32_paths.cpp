// Windows paths: UTF-8 inside the program, UTF-16 at the Win32 calls.
#include "rplatform.h"
#include "rplatform_win32.h"

#include <windows.h>

#include <cwctype>

namespace platform::win32 {

namespace {
// Beyond this a path needs the \\?\ form (CreateDirectoryW stops at 248).
constexpr size_t kPlainPathLimit = 240;

bool isSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension: Windows
// opens the device instead of a file of that name.
bool isReservedName(const std::wstring& name)
{
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (wchar_t& c : stem)
        c = wchar_t(std::towupper(c));
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) && stem[3] >= L'1'
        && stem[3] <= L'9';
}

// The last name of a path, which the call would create or open.
bool lastNameUsable(const std::wstring& path)
{
    size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !isSeparator(path[start - 1]) && path[start - 1] != L':')
        --start;
    const std::wstring name = path.substr(start, end - start);
    if (name.empty() || name == L"." || name == L"..")
        return true;
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    return !isReservedName(name);
}
}  // namespace

bool toWide(const char* text, std::wstring& wide)
{
    wide.clear();
    if (!text || !*text)
        return true;
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (n <= 0)
        return false;
    wide.resize(size_t(n));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), n);
    wide.resize(size_t(n - 1));
    return true;
}

std::string toUtf8(const wchar_t* wide, size_t length)
{
    if (!wide || length == 0)
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, int(length), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide, int(length), text.data(), n, nullptr, nullptr);
    return text;
}

std::string toUtf8(const std::wstring& wide)
{
    return toUtf8(wide.data(), wide.size());
}

bool widePath(const char* path, std::wstring& wide)
{
    if (!path || !*path) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::wstring given;
    if (!toWide(path, given)) {
        ::SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    if (given.compare(0, 4, L"\\\\?\\") == 0) {
        wide = given;  // already in the long form: taken as it is
        return true;
    }
    if (!lastNameUsable(given)) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    for (wchar_t& c : given)
        if (c == L'/')
            c = L'\\';
    if (given.size() < kPlainPathLimit) {
        wide = given;
        return true;
    }
    // A long path: made absolute first, since the \\?\ form takes no
    // relative parts and no '/'.
    const DWORD n = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return false;
    std::wstring full(n, L'\0');
    const DWORD written = ::GetFullPathNameW(given.c_str(), n, full.data(), nullptr);
    full.resize(written);
    if (full.compare(0, 2, L"\\\\") == 0)
        wide = L"\\\\?\\UNC\\" + full.substr(2);
    else
        wide = L"\\\\?\\" + full;
    return true;
}

std::string programPathOf(const std::wstring& wide)
{
    std::wstring path = wide;
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        path = L"\\\\" + path.substr(8);
    else if (path.compare(0, 4, L"\\\\?\\") == 0)
        path = path.substr(4);
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return toUtf8(path);
}

}  // namespace platform::win32

// The platform layer on Windows: processes, time, the user's folders and the
// save folder's lock.
#include "rplatform.h"
#include "rplatform_win32.h"

#include <windows.h>

#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

using win32::programPathOf;
using win32::toUtf8;
using win32::widePath;

namespace {
std::string knownFolder(REFKNOWNFOLDERID id)
{
    // The folder where it is now: a Documents folder the user (or a cloud
    // client) moved elsewhere is followed.
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        result = programPathOf(path);
    ::CoTaskMemFree(path);
    return result;
}

// 64-bit FNV-1a of a path as Windows compares names: without regard to case.
std::string lockNameOf(const std::wstring& realPath)
{
    std::wstring folded = realPath;
    if (!folded.empty())
        ::CharUpperBuffW(folded.data(), DWORD(folded.size()));
    uint64_t hash = 0xcbf29ce484222325ull;
    for (wchar_t c : folded) {
        hash ^= uint64_t(c);
        hash *= 0x100000001b3ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The folder's real path (links and a different letter case resolved), so
// that every name of one folder gives one lock.
bool realFolderPath(const char* folder, std::wstring& real)
{
    std::wstring wide;
    if (!widePath(folder && *folder ? folder : ".", wide))
        return false;
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    real.assign(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(handle, real.data(), DWORD(real.size()), FILE_NAME_NORMALIZED);
    if (n >= real.size()) {
        real.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(handle, real.data(), DWORD(real.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(handle);
    if (n != 0 && n < real.size()) {
        real.resize(n);
        return true;
    }
    // Wine cannot tell the final path of a folder deeper than 260
    // characters: its full path (case still folded by the lock's name) is
    // the next best name.
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return false;
    real.assign(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, real.data(), nullptr);
    if (written == 0 || written >= length)
        return false;
    real.resize(written);
    return true;
}

bool ensureFolder(const std::string& path)
{
    return makeFolder(path.c_str(), true) || errorKind(lastError()) == ErrorKind::exists;
}
}  // namespace

FolderLock::~FolderLock()
{
    unlock();
}

FolderLock::Result FolderLock::tryLock(const char* folder)
{
    unlock();
    error_ = 0;
    std::wstring real;
    if (!realFolderPath(folder, real)) {
        error_ = lastError();
        return Result::failed;
    }
    // The lock is a file of the user's own, opened without sharing: nothing
    // is put into the game's folder, and Windows drops the lock with the
    // handle when the process ends.
    std::string base = localAppDataFolder();
    if (base.empty())
        base = temporaryRoot();
    const std::string locks = base + "/VeskSaveEditor/locks";
    if (!ensureFolder(base + "/VeskSaveEditor") || !ensureFolder(locks)) {
        error_ = lastError();
        return Result::failed;
    }
    std::wstring lockPath;
    if (!widePath((locks + "/" + lockNameOf(real) + ".lock").c_str(), lockPath)) {
        error_ = lastError();
        return Result::failed;
    }
    const HANDLE handle = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = lastError();
        return error_ == ERROR_SHARING_VIOLATION ? Result::busy : Result::failed;
    }
    handle_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (handle_ < 0) {
        ::CloseHandle(handle);
        error_ = ERROR_TOO_MANY_OPEN_FILES;
        return Result::failed;
    }
    return Result::locked;
}

void FolderLock::unlock()
{
    if (handle_ >= 0)
        closeFile(handle_);
    handle_ = -1;
}

uint32_t processId()
{
    return ::GetCurrentProcessId();
}

uint32_t threadId()
{
    return ::GetCurrentThreadId();
}

bool processExists(uint32_t pid)
{
    if (pid == 0)
        return false;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // someone else's process
    DWORD status = 0;
    const bool running = ::GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

uint32_t userId()
{
    return 0;
}

bool utcTime(std::time_t t, std::tm& out)
{
    return ::gmtime_s(&out, &t) == 0;
}

bool localTime(std::time_t t, std::tm& out)
{
    return ::localtime_s(&out, &t) == 0;
}

std::string programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return programPathOf(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string temporaryRoot()
{
    // The user's temporary folder (under Local AppData), private to the user.
    wchar_t path[MAX_PATH + 2];
    const DWORD n = ::GetTempPathW(MAX_PATH + 2, path);
    std::string root = programPathOf(std::wstring(path, n <= MAX_PATH + 1 ? n : 0));
    while (root.size() > 3 && root.back() == '/')
        root.pop_back();
    return root;
}

std::string homeFolder()
{
    const std::string profile = environment("USERPROFILE");
    return profile.empty() ? knownFolder(FOLDERID_Profile) : internalPath(profile.c_str());
}

std::string documentsFolder()
{
    return knownFolder(FOLDERID_Documents);
}

std::string localAppDataFolder()
{
    return knownFolder(FOLDERID_LocalAppData);
}

bool runningUnderWine()
{
    // Wine's ntdll has an export that Windows's lacks.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string steamFolder()
{
    // Steam writes its folder under the user's key when it runs; an install
    // that has not run yet for this user is found through the machine's key
    // (the 32-bit view, where the 32-bit installer writes).
    struct Place {
        HKEY root;
        const wchar_t* key;
        const wchar_t* value;
    };
    static const Place places[] = {
        {HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Valve\\Steam", L"InstallPath"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Valve\\Steam", L"InstallPath"},
    };
    for (const Place& place : places) {
        std::wstring path(32768, L'\0');
        DWORD size = DWORD(path.size() * sizeof(wchar_t));
        if (::RegGetValueW(place.root, place.key, place.value, RRF_RT_REG_SZ, nullptr,
                           path.data(), &size)
                == ERROR_SUCCESS
            && path[0] != L'\0')
            return programPathOf(path.c_str());
    }
    return {};
}

std::string environment(const char* name)
{
    std::wstring wide;
    if (!win32::toWide(name, wide) || wide.empty())
        return {};
    const wchar_t* value = ::_wgetenv(wide.c_str());
    return value ? toUtf8(value, wcslen(value)) : std::string();
}

}  // namespace platform

#pragma once
// Windows only: a value under the user's registry key set for a test's life;
// the former value is put back afterwards (or removed when there was none).
#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <string>

class RegistryValue {
public:
    RegistryValue(const wchar_t* key, const wchar_t* name, const std::string& utf8Value) : key_(key), name_(name)
    {
        DWORD size = sizeof previous_;
        had_ = ::RegGetValueW(HKEY_CURRENT_USER, key_, name_, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                              &type_, previous_, &size)
            == ERROR_SUCCESS;
        const std::wstring value = std::filesystem::u8path(utf8Value).wstring();
        ok_ = ::RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, REG_EXPAND_SZ, value.c_str(),
                                DWORD((value.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS;
    }
    ~RegistryValue()
    {
        if (had_)
            ::RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, type_, previous_,
                              DWORD((std::wcslen(previous_) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, name_);
    }
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;
    bool ok() const { return ok_; }

private:
    const wchar_t* key_;
    const wchar_t* name_;
    wchar_t previous_[2048] = {};
    DWORD type_ = REG_EXPAND_SZ;
    bool had_ = false;
    bool ok_ = false;
};

// Where Windows records the user's own folders (and their redirections).
inline constexpr const wchar_t* kUserShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

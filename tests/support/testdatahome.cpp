/*
 * Redirects the user data folder for a TestDataHome's life: on Windows through a RegistryValue on
 * the Local AppData shell folder, elsewhere through XDG_DATA_HOME.
 */
#include "testdatahome.h"

#include <cstdlib>

#ifdef _WIN32
#include "windowsregistry.h"

struct TestDataHome::Saved {
    explicit Saved(const std::string& folder) : value(kUserShellFolders, L"Local AppData", folder) {}
    RegistryValue value;
};

TestDataHome::TestDataHome(const std::string& folder) : saved_(std::make_unique<Saved>(folder)) {}
TestDataHome::~TestDataHome() = default;

bool TestDataHome::ok() const
{
    return saved_->value.ok();
}

#else

struct TestDataHome::Saved {
    bool had = false;
    std::string previous;
};

TestDataHome::TestDataHome(const std::string& folder) : saved_(std::make_unique<Saved>())
{
    // Whether the variable existed is kept apart from its text, so a variable that was unset is
    // unset again rather than set empty.
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        saved_->had = true;
        saved_->previous = old;
    }
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

TestDataHome::~TestDataHome()
{
    if (saved_->had)
        ::setenv("XDG_DATA_HOME", saved_->previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

bool TestDataHome::ok() const
{
    return true;
}

#endif

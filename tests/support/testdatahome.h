#pragma once
// The user's data folder, where saves keep their backup history, pointed at
// a folder of the test's own for the object's life, so that every test's
// history starts empty and none reaches the real one: $XDG_DATA_HOME on
// POSIX systems, the Local AppData shell folder on Windows.
#include <memory>
#include <string>

class TestDataHome {
public:
    explicit TestDataHome(const std::string& folder);
    ~TestDataHome();
    TestDataHome(const TestDataHome&) = delete;
    TestDataHome& operator=(const TestDataHome&) = delete;

    // Whether the redirection took.
    bool ok() const;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

/*
 * Gives each ScratchDir a new, uniquely named temporary folder that its destructor deletes with
 * everything inside, plus small helpers to write, read and test files.
 */
#include "scratchdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#ifdef _WIN32
#include <atomic>
#include <process.h>
#endif

ScratchDir::ScratchDir()
{
#ifdef _WIN32
    // No mkdtemp: a fresh name from the process id and a counter, created
    // exclusively by create_directory.
    static std::atomic<unsigned> counter{0};
    // create_directory returns false without an error when the name already exists, so the counter
    // moves on; any other failure throws.
    for (;;) {
        const std::filesystem::path candidate = std::filesystem::temp_directory_path()
            / ("vesk-test-" + std::to_string(::_getpid()) + "-" + std::to_string(counter++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate.generic_string();
            return;
        }
        if (error)
            throw std::runtime_error("cannot create a scratch folder");
    }
#else
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp fills in the X's in place.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vesk-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
#endif
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // Owner permissions are added first so that files or folders a test made read-only do not stop
    // remove_all; errors are swallowed because the destructor cannot report them.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool fileExists(const std::string& path)
{
#ifdef _WIN32
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
#else
    // lstat, like symlink_status, looks at a link itself, so a dangling link counts as existing.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
#endif
}

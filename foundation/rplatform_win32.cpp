// The platform layer on Windows: wide-character Win32 calls only. Files are
// opened with every kind of sharing, so that a save the editor keeps open
// never stops the game (or the editor's own replace) from renaming it.
#include "rplatform.h"
#include "rplatform_win32.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <thread>

namespace platform {

using win32::programPathOf;
using win32::toUtf8;
using win32::widePath;

namespace {
// "An operation is not supported on a directory" (newer SDKs name it).
constexpr DWORD kErrorIsFolder = 336;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(int fd)
{
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A descriptor of the C runtime that owns handle; -1 (handle closed) when
// the runtime has no room.
int descriptorOf(HANDLE handle, bool readOnly)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | (readOnly ? _O_RDONLY : 0));
    if (fd < 0) {
        ::CloseHandle(handle);
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

// Another program holding a file for a moment (the game writing it, a virus
// scanner or an indexer looking at a fresh file) is waited for briefly.
bool isPassingConflict(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

template <typename Attempt>
bool retried(Attempt attempt, bool (*worthRetrying)(DWORD))
{
    auto pause = std::chrono::milliseconds(10);
    for (int round = 0;; ++round) {
        if (attempt())
            return true;
        const DWORD error = ::GetLastError();
        if (round >= 6 || !worthRetrying(error))
            return false;  // about 0.6 s in all
        std::this_thread::sleep_for(pause);
        pause *= 2;
        ::SetLastError(error);
    }
}

bool isSharingConflict(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

DWORD attributesOf(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str());
}

int64_t fileTimeToNs(const FILETIME& time)
{
    // 100-ns steps since 1601 to ns since 1970.
    const int64_t ticks = (int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - 116444736000000000LL) * 100;
}

bool describeHandle(HANDLE handle, FileInfo& info)
{
    info = FileInfo{};
    switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR: info.kind = FileKind::device; return true;
    case FILE_TYPE_PIPE: info.kind = FileKind::fifo; return true;
    case FILE_TYPE_DISK: break;
    default: info.kind = FileKind::other; return true;
    }
    BY_HANDLE_FILE_INFORMATION found{};
    if (!::GetFileInformationByHandle(handle, &found))
        return false;
    info.kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::folder : FileKind::regular;
    info.size = (int64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    info.modifiedNs = fileTimeToNs(found.ftLastWriteTime);
    info.ownerWritable = !(found.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    info.device = found.dwVolumeSerialNumber;
    info.fileId = (uint64_t(found.nFileIndexHigh) << 32) | found.nFileIndexLow;
    return true;
}

// A handle to look at a file or folder (links followed), not to read it.
HANDLE openForInfo(const std::wstring& path)
{
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
// A target that is open (the editor keeps the loaded save open, with every
// sharing) can only be replaced with POSIX semantics (Windows 10 1709 on):
// open handles keep the old file, the name gets the new one.
bool replaceOpenTarget(const std::wstring& source, const std::wstring& target)
{
    if (::GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    const HANDLE handle = ::CreateFileW(source.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
    constexpr int kFileRenameInfoEx = 22;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    *reinterpret_cast<DWORD*>(info) = kReplaceIfExists | kPosixSemantics;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), info->FileName);
    const bool ok =
        ::SetFileInformationByHandle(handle, FILE_INFO_BY_HANDLE_CLASS(kFileRenameInfoEx), info, DWORD(buffer.size()));
    ::CloseHandle(handle);
    if (!ok)
        ::SetLastError(ERROR_ACCESS_DENIED);
    return ok;
}
}  // namespace

int lastError()
{
    return int(::GetLastError());
}

void setLastError(int error)
{
    ::SetLastError(DWORD(error));
}

ErrorKind errorKind(int error)
{
    switch (DWORD(error)) {
    case ERROR_SUCCESS: return ErrorKind::none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ErrorKind::notFound;
    case ERROR_ACCESS_DENIED: return ErrorKind::noAccess;
    case ERROR_CANT_RESOLVE_FILENAME: return ErrorKind::linkLoop;
    case kErrorIsFolder: return ErrorKind::isFolder;
    case ERROR_DIRECTORY: return ErrorKind::notFolder;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return ErrorKind::exists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return ErrorKind::sharingViolation;
    case ERROR_FILE_READ_ONLY:
    case ERROR_WRITE_PROTECT: return ErrorKind::readOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ErrorKind::diskFull;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_NO_UNICODE_TRANSLATION: return ErrorKind::badName;
    case ERROR_FILENAME_EXCED_RANGE: return ErrorKind::nameTooLong;
    case ERROR_NOT_SAME_DEVICE: return ErrorKind::crossDevice;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return ErrorKind::brokenPipe;
    default: return ErrorKind::other;
    }
}

int errorCode(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::notFound: return ERROR_FILE_NOT_FOUND;
    case ErrorKind::notFolder: return ERROR_DIRECTORY;
    case ErrorKind::exists: return ERROR_ALREADY_EXISTS;
    default: return ERROR_GEN_FAILURE;
    }
}

int openFile(const char* path, unsigned flags, int)
{
    std::wstring wide;
    if (!widePath(path, wide))
        return -1;
    DWORD access = GENERIC_READ;
    if (flags & (openWrite | openReadWrite))
        access |= (flags & openAppend) ? FILE_APPEND_DATA : GENERIC_WRITE;
    if (flags & openWrite && !(flags & openReadWrite))
        access &= ~GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    if (flags & openCreateNew)
        disposition = CREATE_NEW;
    else if ((flags & openCreate) && (flags & openTruncate))
        disposition = CREATE_ALWAYS;
    else if (flags & openCreate)
        disposition = OPEN_ALWAYS;
    else if (flags & openTruncate)
        disposition = TRUNCATE_EXISTING;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const bool opened = retried(
        [&] {
            handle =
                ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        },
        isSharingConflict);
    if (!opened) {
        // Windows says "access denied" for a folder opened as a file.
        const DWORD error = ::GetLastError();
        const DWORD attributes = attributesOf(wide);
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                ::SetLastError(kErrorIsFolder);
            else if ((attributes & FILE_ATTRIBUTE_READONLY) && (access & ~GENERIC_READ))
                ::SetLastError(ERROR_FILE_READ_ONLY);
            else
                ::SetLastError(error);
        } else {
            ::SetLastError(error);
        }
        return -1;
    }
    return descriptorOf(handle, !(access & ~GENERIC_READ));
}

bool closeFile(int fd)
{
    return fd >= 0 && ::_close(fd) == 0;
}

int64_t readFile(int fd, void* buffer, size_t size)
{
    DWORD got = 0;
    if (!::ReadFile(handleOf(fd), buffer, DWORD(std::min<size_t>(size, 1u << 30)), &got, nullptr))
        return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return got;
}

int64_t writeFile(int fd, const void* buffer, size_t size)
{
    DWORD written = 0;
    if (!::WriteFile(handleOf(fd), buffer, DWORD(std::min<size_t>(size, 1u << 30)), &written, nullptr))
        return -1;
    return written;
}

int64_t readFileAt(int fd, void* buffer, size_t size, int64_t offset)
{
    // A read at an offset moves a handle's position on Windows: it is put
    // back, so that the streams sharing the handle keep theirs.
    const HANDLE handle = handleOf(fd);
    LARGE_INTEGER zero{}, position{};
    if (!::SetFilePointerEx(handle, zero, &position, FILE_CURRENT))
        return -1;
    OVERLAPPED at{};
    at.Offset = DWORD(uint64_t(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    DWORD got = 0;
    const bool ok = ::ReadFile(handle, buffer, DWORD(std::min<size_t>(size, 1u << 30)), &got, &at);
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    if (!ok && error != ERROR_HANDLE_EOF) {
        ::SetLastError(error);
        return -1;
    }
    return ok ? int64_t(got) : 0;
}

int64_t seekFile(int fd, int64_t offset, SeekFrom from)
{
    LARGE_INTEGER distance{}, position{};
    distance.QuadPart = offset;
    const DWORD method = from == SeekFrom::start ? FILE_BEGIN : from == SeekFrom::current ? FILE_CURRENT : FILE_END;
    if (fd < 0 || !::SetFilePointerEx(handleOf(fd), distance, &position, method))
        return -1;
    return position.QuadPart;
}

bool flushFile(int fd)
{
    return ::FlushFileBuffers(handleOf(fd)) != 0;
}

int duplicateFile(int fd)
{
    HANDLE copy = nullptr;
    if (fd < 0
        || !::DuplicateHandle(::GetCurrentProcess(), handleOf(fd), ::GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS))
        return -1;
    return descriptorOf(copy, false);
}

int standardOutput()
{
    return 1;
}

int standardError()
{
    return 2;
}

bool isTerminal(int fd)
{
    DWORD mode = 0;
    return ::GetConsoleMode(handleOf(fd), &mode) != 0;
}

void ignoreBrokenPipe()
{
    // A closed pipe is an error of the write on Windows anyway.
}

bool fileInfo(int fd, FileInfo& info)
{
    info = FileInfo{};
    return fd >= 0 && describeHandle(handleOf(fd), info);
}

bool pathInfo(const char* path, FileInfo& info, bool followLinks)
{
    info = FileInfo{};
    std::wstring wide;
    if (!widePath(path, wide))
        return false;
    if (!followLinks) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
            return false;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            info.kind = FileKind::link;
            return true;
        }
    }
    const HANDLE handle = openForInfo(wide);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = describeHandle(handle, info);
    ::CloseHandle(handle);
    return ok;
}

FileKind kindOf(const char* path, bool followLinks)
{
    FileInfo info;
    return pathInfo(path, info, followLinks) ? info.kind : FileKind::missing;
}

bool exists(const char* path)
{
    std::wstring wide;
    return widePath(path, wide) && attributesOf(wide) != INVALID_FILE_ATTRIBUTES;
}

bool sameFile(const char* a, const char* b)
{
    FileInfo first, second;
    return pathInfo(a, first) && pathInfo(b, second) && first.device == second.device && first.fileId == second.fileId;
}

std::string realPath(const char* path)
{
    std::wstring wide;
    if (!widePath(path, wide))
        return {};
    const HANDLE handle = openForInfo(wide);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::wstring real(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(handle, real.data(), DWORD(real.size()), FILE_NAME_NORMALIZED);
    if (n >= real.size()) {
        real.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(handle, real.data(), DWORD(real.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(handle);
    if (n == 0 || n >= real.size())
        return {};
    real.resize(n);
    return programPathOf(real);
}

std::string currentFolder()
{
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(n, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(n, folder.data());
    folder.resize(written < n ? written : 0);
    return programPathOf(folder);
}

bool isAbsolutePath(const char* path)
{
    if (!path || !*path)
        return false;
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (separator(path[0]) && separator(path[1]))
        return true;  // a share, or the \\?\ form
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && separator(path[2]);
}

std::string internalPath(const char* path)
{
    std::string text = path ? path : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

bool removeFile(const char* path)
{
    std::wstring wide;
    return widePath(path, wide) && ::DeleteFileW(wide.c_str());
}

bool removeFolder(const char* path)
{
    std::wstring wide;
    return widePath(path, wide) && ::RemoveDirectoryW(wide.c_str());
}

bool makeFolder(const char* path, bool)
{
    // A folder under the user's profile (the temporary and application data
    // folders) inherits an access list that gives it to the user alone.
    std::wstring wide;
    return widePath(path, wide) && ::CreateDirectoryW(wide.c_str(), nullptr);
}

bool isPrivateFolder(const char* path)
{
    std::wstring wide;
    if (!widePath(path, wide))
        return false;
    const DWORD attributes = attributesOf(wide);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool renameFile(const char* from, const char* to)
{
    std::wstring source, target;
    if (!widePath(from, source) || !widePath(to, target))
        return false;
    // A read-only target is refused at once, with its reason; waiting would
    // not change it.
    const DWORD attributes = attributesOf(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetLastError(ERROR_FILE_READ_ONLY);
        return false;
    }
    return retried(
        [&] {
            return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                != 0
                || replaceOpenTarget(source, target);
        },
        isPassingConflict);
}

bool openFileBlocksReplace()
{
    return true;
}

bool waitUntilReplaceable(const char* path)
{
    std::wstring wide;
    if (!widePath(path, wide))
        return true;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const bool opened = retried(
        [&] {
            handle =
                ::CreateFileW(wide.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        },
        isSharingConflict);
    if (opened) {
        ::CloseHandle(handle);
        return true;
    }
    return !isSharingConflict(::GetLastError());
}

bool hardLink(const char* from, const char* to)
{
    std::wstring source, target;
    if (!widePath(from, source) || !widePath(to, target))
        return false;
    // A link shares the file's attributes and its sharing: a read-only file,
    // or one another program holds without delete sharing, could not be
    // renamed or removed under its second name. Such a file gets a copy.
    const DWORD attributes = attributesOf(source);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetLastError(ERROR_FILE_READ_ONLY);
        return false;
    }
    const HANDLE probe =
        ::CreateFileW(source.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(probe);
    return ::CreateHardLinkW(target.c_str(), source.c_str(), nullptr) != 0;
}

bool flushFolder(const char*)
{
    // Renames are written through (MOVEFILE_WRITE_THROUGH) and NTFS keeps
    // its folders in its journal: there is nothing left to flush.
    return true;
}

void makeOwnerWritable(const char* path)
{
    std::wstring wide;
    if (!widePath(path, wide))
        return;
    const DWORD attributes = attributesOf(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(wide.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

void copyPermissions(const char*, int)
{
    // A new file takes the access list of its folder; attributes stay plain.
}

bool listFolder(const char* path, std::vector<std::string>& names, size_t limit)
{
    names.clear();
    std::wstring wide;
    if (!widePath(path, wide))
        return false;
    if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/')
        wide += L'\\';
    wide += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty drive's root
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(toUtf8(name));
    } while (names.size() < limit && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return true;
}

}  // namespace platform

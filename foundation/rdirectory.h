#pragma once
// Directory search: entries of one folder that match a name pattern, with
// their type, access, size and last-write time.
#include "rstring.h"
#include "rtime.h"

class rDirEntry : public rObject {
public:
    enum Type : uint32_t { unknown = 0, folder = 2, file = 4 };
    enum Access : uint32_t { readable = 0x1, writable = 0x2 };

    void reset();

    uint32_t type = unknown;
    uint32_t access = 0;
    uint32_t size = 0;  // low 32 bits of the file size
    rString name;
    rTime time;  // last-write time, local
};

// The file-system interface the search runs on.
class rFileSystem : public rObject {
public:
    enum Flags : uint32_t { caseSensitive = 0x1, unixPaths = 0x2 };

    explicit rFileSystem(uint32_t flags) : flags_(flags) {}
    uint32_t flags() const { return flags_; }

    virtual void* openSearch(const rString& folder) = 0;
    virtual void closeSearch(void* handle) = 0;
    virtual bool nextEntry(void* handle, rDirEntry& entry) = 0;
    virtual bool entryInfo(void* handle, rDirEntry& entry) = 0;
    virtual rString& currentFolder(rString& text) = 0;

private:
    uint32_t flags_;
};

// The POSIX file system: Unix paths; names match without regard to case, as
// the game's saves do on the system they come from. Symbolic links are
// reported as files and never entered.
class rPosixFileSystem : public rFileSystem {
public:
    rPosixFileSystem() : rFileSystem(unixPaths) {}
    void* openSearch(const rString& folder) override;
    void closeSearch(void* handle) override;
    bool nextEntry(void* handle, rDirEntry& entry) override;
    bool entryInfo(void* handle, rDirEntry& entry) override;
    rString& currentFolder(rString& text) override;
};

class rDirectory : public rObject {
public:
    enum Attributes : uint32_t { invertPattern = 0x1, folders = 0x2, files = 0x4 };

    // path is a folder followed by a name pattern, e.g. "/saves/Save/*.sav".
    // Without a file system a POSIX one is made and owned by the search.
    rDirectory(const rString& path, uint32_t attributes, rFileSystem* fileSystem = nullptr);
    ~rDirectory() override;
    rDirectory(const rDirectory&) = delete;
    rDirectory& operator=(const rDirectory&) = delete;

    // Advances to the next accepted entry; false when there are no more.
    bool next();
    const rDirEntry& entry() const { return entry_; }
    rString fullPath(const rDirEntry& entry) const;
    const rString& directory() const { return directory_; }
    void close();

private:
    bool accept();

    bool ownsFileSystem_;
    uint32_t attributes_;
    rString pattern_;
    rFileSystem* fileSystem_;
    void* searchHandle_ = nullptr;
    bool opened_ = false;
    rDirEntry entry_;
    rString directory_;
};

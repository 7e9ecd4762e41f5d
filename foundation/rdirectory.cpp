/*
 * Lists the entries of one folder that match a name pattern and a type mask, through the
 * rFileSystem interface. rDirectory splits its path into folder and pattern when it is built,
 * opens the search on the first next(), and takes names from the file system one at a time.
 * accept() asks entryInfo for type, access, size and time only when nextEntry left the type
 * unknown, then filters by type, by the pattern and by the "." entry. rPosixFileSystem reads the
 * whole name list when a search opens and keeps it, with a cursor, behind the opaque handle that
 * closeSearch frees.
 */
#include "rdirectory.h"

#include "rplatform.h"

#include <string>
#include <vector>

namespace {
// One open POSIX search behind the void* handle: the name list, the cursor into it and the folder
// prefix used to build each entry's path.
struct PosixSearch {
    std::vector<std::string> names;  // read when the search opens
    // Index of the next name nextEntry hands out; it equals names.size() once the list is used up.
    size_t next = 0;
    std::string folder;  // with a trailing '/'
};
}  // namespace

// Sets the type back to unknown, which tells rDirectory::accept that it must still call entryInfo.
void rDirEntry::reset()
{
    type = unknown;
    access = 0;
    size = 0;
    name.clear();
    time.set(1901, 1, 1, 0, 0, 0);
}

void* rPosixFileSystem::openSearch(const rString& folder)
{
    rString path(folder);
    path.setUnixStyle(true);
    path.normalise();
    // A missing folder yields a null handle, and rDirectory::next then reports no entries.
    if (!platform::exists(path.c_str()))
        return nullptr;
    auto* search = new PosixSearch;
    if (!platform::listFolder(path.c_str(), search->names)) {
        delete search;
        return nullptr;
    }
    // The system lists "." and ".." too; folder searches expect the parent.
    search->names.insert(search->names.begin(), {".", ".."});
    search->folder = path.c_str();
    // The trailing '/' lets entryInfo build a path by plain concatenation, e.g. "/saves" and
    // "a.sav" give "/saves/a.sav".
    if (search->folder.empty() || search->folder.back() != '/')
        search->folder += '/';
    return search;
}

void rPosixFileSystem::closeSearch(void* handle)
{
    auto* search = static_cast<PosixSearch*>(handle);
    delete search;
}

bool rPosixFileSystem::nextEntry(void* handle, rDirEntry& entry)
{
    // The reset comes before the end test, so a false return also leaves the entry cleared.
    entry.reset();
    auto* search = static_cast<PosixSearch*>(handle);
    if (!search || search->next >= search->names.size())
        return false;
    // Only the name is filled in; the type stays unknown so that accept() fetches the rest through
    // entryInfo.
    entry.name.assign(search->names[search->next++].c_str());
    entry.name.setUnixStyle(true);
    return true;
}

bool rPosixFileSystem::entryInfo(void* handle, rDirEntry& entry)
{
    auto* search = static_cast<PosixSearch*>(handle);
    const std::string path = search->folder + entry.name.c_str();
    platform::FileInfo info;
    // A name whose details cannot be read is still reported, as a file with no access bits, size 0
    // and the reset time.
    if (!platform::pathInfo(path.c_str(), info, false)) {
        entry.type = rDirEntry::file;
        return true;
    }
    if (info.kind == platform::FileKind::link) {
        // A link is never a folder to us, so nothing walks through it; its
        // target's times and size describe it when there is one.
        platform::FileInfo target;
        // The link's own info is kept when the target cannot be read or is a folder.
        if (platform::pathInfo(path.c_str(), target, true) && target.kind != platform::FileKind::folder)
            info = target;
        entry.type = rDirEntry::file;
    } else {
        entry.type = info.kind == platform::FileKind::folder ? rDirEntry::folder : rDirEntry::file;
    }
    entry.access = rDirEntry::readable;
    if (info.ownerWritable)
        entry.access |= rDirEntry::writable;
    // Only the low 32 bits of the size remain, so sizes from 4 GiB up wrap.
    entry.size = uint32_t(info.size);
    // Nanoseconds since the epoch are cut to whole seconds.
    entry.time.setFromTimeT(std::time_t(info.modifiedNs / 1000000000));
    return true;
}

rString& rPosixFileSystem::currentFolder(rString& text)
{
    text.assign(platform::currentFolder().c_str());
    text.setUnixStyle(true);
    return text;
}

// The last path component becomes the pattern and the rest becomes the folder, made absolute
// against the file system's current folder. A null file system makes a POSIX one, which the
// destructor deletes.
rDirectory::rDirectory(const rString& path, uint32_t attributes, rFileSystem* fileSystem)
    : ownsFileSystem_(fileSystem == nullptr), attributes_(attributes),
      fileSystem_(fileSystem ? fileSystem : new rPosixFileSystem)
{
    const bool unix = fileSystem_->flags() & rFileSystem::unixPaths;
    directory_.assign(path);
    directory_.setUnixStyle(unix);
    pattern_ = directory_.fileName();
    directory_ = directory_.directory();
    rString current;
    fileSystem_->currentFolder(current);
    directory_.normalise(current.c_str());
    directory_.removeTrailingSeparator();
    entry_.name.setUnixStyle(unix);
}

rDirectory::~rDirectory()
{
    // The search is closed before an owned file system is deleted, because closeSearch runs on
    // that file system.
    close();
    if (ownsFileSystem_)
        delete fileSystem_;
}

void rDirectory::close()
{
    if (searchHandle_)
        fileSystem_->closeSearch(searchHandle_);
    // After close() the handle is null while opened_ stays true, so later next() calls return
    // false and do not reopen the search.
    searchHandle_ = nullptr;
}

bool rDirectory::next()
{
    if (!opened_) {
        opened_ = true;
        searchHandle_ = fileSystem_->openSearch(directory_);
    }
    if (!searchHandle_)
        return false;
    while (fileSystem_->nextEntry(searchHandle_, entry_))
        if (accept())
            return true;
    return false;
}

bool rDirectory::accept()
{
    // Only entries that nextEntry left untyped cost a details lookup.
    if (entry_.type == rDirEntry::unknown)
        fileSystem_->entryInfo(searchHandle_, entry_);
    // The entry's type bit (folder 2, file 4) must be among the wanted attributes, with the invert
    // bit left out. For example, attributes files|invertPattern = 5 reject a folder (2 & 5 & ~1 =
    // 0) and keep a file.
    if (!(entry_.type & attributes_ & ~uint32_t(invertPattern)))
        return false;
    // Only the current folder is skipped; ".." is kept.
    if (entry_.name == ".")
        return false;
    rString name(entry_.name);
    const bool wild = pattern_.indexOf('*') >= 0 || pattern_.indexOf('#') >= 0 || pattern_.indexOf('?') >= 0;
    // For example, with pattern "*.*" the entry "README" is matched as "README."; entry_.name
    // itself is not changed.
    if (wild && name.extension().isEmpty() && name.indexOf('.') < 0)
        name.appendChar('.');  // so that "*.*" matches a name without extension
    // rPosixFileSystem sets only unixPaths, so its names match without regard to case.
    const bool caseSensitive = fileSystem_->flags() & rFileSystem::caseSensitive;
    if (!name.matches(pattern_.c_str(), caseSensitive, attributes_ & invertPattern))
        return false;
    if (entry_.type == rDirEntry::folder)
        entry_.name.appendChar(entry_.name.separator());
    return true;
}

rString rDirectory::fullPath(const rDirEntry& entry) const
{
    rString path(directory_);
    // The separator is needed because the constructor removed the trailing one from directory_.
    path.ensureTrailingSeparator();
    path.append(entry.name);
    return path;
}

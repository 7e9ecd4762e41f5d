#include "savefile.h"

#include "rsystem.h"
#include "saveerrors.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
SaveFaultHook faultHook = nullptr;

bool injected(SaveStep step)
{
    return faultHook && faultHook(step);
}

bool exists(const rString& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Keeps the current file as the backup without ever taking it from its own
// name: a second link to it, or a flushed copy where links are not possible,
// made under a staging name and renamed over the backup in one step, so that
// a process killed half-way leaves the old backup or the new one, never none.
bool keepBackup(const rString& path, const rString& backup)
{
    const rString partial = backup + ".partial";
    ::unlink(partial.c_str());
    if (::link(path.c_str(), partial.c_str()) != 0 && !copyFile(path.c_str(), partial.c_str()))
        return false;
    const bool renamed = ::rename(partial.c_str(), backup.c_str()) == 0;
    // Renaming between two links of one file changes nothing and keeps both.
    ::unlink(partial.c_str());
    return renamed;
}

// The new file gets the permissions of the one it replaces, or those of a
// freshly created file; its temporary life was private.
void copyPermissions(const rString& from, int toFd)
{
    if (toFd < 0)
        return;
    struct stat info {};
    if (::stat(from.c_str(), &info) == 0) {
        ::fchmod(toFd, (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(toFd, 0666 & ~mask);
    }
}
} // namespace

void setSaveFaultHook(SaveFaultHook hook)
{
    faultHook = hook;
}

rString backupPathFor(const rString& path)
{
    rString backup(path);
    backup.setUnixStyle(true);
    backup.replaceExtension("bak");
    return backup;
}

bool saveToFile(dSave& save, const rString& requestedPath, bool makeBackup)
{
    rString path = rPath(requestedPath.c_str());
    path.normalise();
    const rString backup = backupPathFor(path);
    const rArray<uint32_t> previousStarts(save.blockStarts);
    save.clearError();

    // Leftovers of a save that was interrupted by a crash.
    ::unlink((path + ".moving").c_str());
    ::unlink((backup + ".partial").c_str());

    const rString tempName = tempFileName();
    rDosStream temp;
    auto failWith = [&](uint32_t code, const char* detail) {
        if (!save.hasError())
            save.setError(code, detail);
        save.blockStarts = previousStarts;  // they must keep describing the file at the source path
        temp.close();
        ::unlink(tempName.c_str());
        return false;
    };

    if (injected(SaveStep::TempFile) || !temp.open(tempName, omCreateTemp))
        return failWith(erSaveTempFile, tempName.c_str());
    if (injected(SaveStep::Write) || !save.Write(temp))
        return failWith(erSaveWriteFailed, tempName.c_str());
    copyPermissions(path, temp.handle());
    if (injected(SaveStep::Flush) || !temp.sync())
        return failWith(erSaveWriteFailed, tempName.c_str());
    if (makeBackup && exists(path) && (injected(SaveStep::Backup) || !keepBackup(path, backup)))
        return failWith(erSaveBackup, backup.c_str());
    if (!temp.close())
        return failWith(erSaveWriteFailed, tempName.c_str());
    if (injected(SaveStep::Replace) || !moveFile(tempName.c_str(), path.c_str()))
        return failWith(erSaveReplace, path.c_str());
    syncFolder(path.directory().c_str());

    // The model now describes the file it has just written.
    save.sourcePath = path;
    save.sourceFingerprint = fingerprintOf(path.c_str());
    return true;
}

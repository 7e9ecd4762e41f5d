#include "savefile.h"

#include "rsystem.h"
#include "backuphistory.h"
#include "saveerrors.h"
#include "savelayout.h"
#include "savelock.h"
#include "saveopen.h"
#include "rplatform.h"

#include <cstring>

namespace {
SaveFaultHook faultHook = nullptr;

bool injected(SaveStep step)
{
    return saveStepFails(step);
}

bool exists(const rString& path)
{
    return platform::exists(path.c_str());
}

bool sameFile(const rString& a, const rString& b)
{
    return platform::sameFile(a.c_str(), b.c_str());
}

// A second name for a file without taking it from its first: a hard link,
// or a flushed copy where links are not possible.
bool secondName(const rString& from, const rString& to)
{
    platform::removeFile(to.c_str());
    return platform::hardLink(from.c_str(), to.c_str()) || copyFile(from.c_str(), to.c_str());
}

// The backup is replaced before the new save takes the save's name, but the
// older backup stays under a second name until the save is in place: a save
// that fails puts it back, so the backup changes only when a save succeeds.
// Every step is a rename or a new name, so a process killed at any moment
// leaves the save and a complete backup.
class BackupTurn {
public:
    BackupTurn(const rString& path, const rString& backup)
        : path_(path), backup_(backup), older_(backup + ".previous"), staged_(backup + ".partial")
    {
        recoverInterrupted();
    }

    // Makes the current save the backup, keeping the older one aside.
    bool begin()
    {
        hadBackup_ = exists(backup_);
        if (hadBackup_ && !secondName(backup_, older_))
            return false;
        if (!secondName(path_, staged_) || !platform::renameFile(staged_.c_str(), backup_.c_str())) {
            keepErrno([&] { platform::removeFile(staged_.c_str()); });
            return false;
        }
        begun_ = true;
        return true;
    }

    // The new save is in place: the older backup may go.
    void commit()
    {
        if (begun_)
            platform::removeFile(older_.c_str());
        begun_ = false;
    }

    // The save failed: the older backup (or none) comes back.
    void rollBack()
    {
        if (!begun_)
            return;
        keepErrno([&] {
            if (hadBackup_)
                platform::renameFile(older_.c_str(), backup_.c_str());
            else
                platform::removeFile(backup_.c_str());
        });
        begun_ = false;
    }

private:
    template <typename F>
    static void keepErrno(F step)
    {
        const int error = platform::lastError();
        step();
        platform::setLastError(error);
    }

    // What a killed save left: a staging name, and the older backup kept
    // aside. When the backup is still the save itself (the process died
    // before the new file took the save's name), the older backup is the
    // right one and comes back; otherwise the save finished and it may go.
    void recoverInterrupted()
    {
        platform::removeFile(staged_.c_str());
        if (!exists(older_))
            return;
        if (sameFile(backup_, path_))
            platform::renameFile(older_.c_str(), backup_.c_str());
        else
            platform::removeFile(older_.c_str());
    }

    rString path_, backup_, older_, staged_;
    bool hadBackup_ = false;
    bool begun_ = false;
};

// Where a file this process holds open cannot be replaced (Windows), the
// descriptor a model keeps of its loaded save is let go just before the
// backup turn, under the folder's lock, and taken up again afterwards: the
// new file's when the save succeeds (as on every system), the loaded file's
// when it fails and the file at the name is still the one loaded.
class KeptSourceRelease {
public:
    explicit KeptSourceRelease(SaveFileLayout* layout) : layout_(layout) {}

    // Closes the kept descriptor when it holds the file at path.
    void releaseIfItHolds(const rString& path)
    {
        const int kept = layout_ ? layout_->keptSource() : -1;
        if (!platform::openFileBlocksReplace() || kept < 0)
            return;
        platform::FileInfo held, atName;
        if (!platform::fileInfo(kept, held) || !platform::pathInfo(path.c_str(), atName) || held.device != atName.device
            || held.fileId != atName.fileId)
            return;
        layout_->keepSource(-1);
        released_ = true;
    }

    // The save failed: keeps the file at path again when it is still the one
    // the model was loaded from.
    void takeBack(const rString& path)
    {
        if (!released_)
            return;
        released_ = false;
        const int error = platform::lastError();
        rDosStream source;
        rObject ignored;
        if (openSaveFile(source, path, ignored) && fingerprintOf(source.handle()) == layout_->sourceFingerprint)
            layout_->keepSource(platform::duplicateFile(source.handle()));
        platform::setLastError(error);
    }

private:
    SaveFileLayout* layout_;
    bool released_ = false;
};

}  // namespace

// The new file gets the permissions of the one it replaces, or those of a
// freshly created file; its temporary life was private.
void copyPermissions(const rString& from, int toFd)
{
    platform::copyPermissions(from.c_str(), toFd);
}

void setSaveFaultHook(SaveFaultHook hook)
{
    faultHook = hook;
}

bool saveStepFails(SaveStep step)
{
    return faultHook && faultHook(step);
}

rString backupPathFor(const rString& path)
{
    rString backup(path);
    backup.setUnixStyle(true);
    backup.replaceExtension("bak");
    return backup;
}

// A save reached through a symbolic link is written to the link's target, so
// the link stays a link (a game folder linked elsewhere keeps working).
rString resolvedSavePath(const rString& requested)
{
    rString path = rPath(requested.c_str());
    path.normalise();
    if (platform::kindOf(path.c_str(), false) != platform::FileKind::link)
        return path;
    const std::string real = platform::realPath(path.c_str());
    if (real.empty())
        return path;  // a dangling link or a loop: refused as a target, never replaced
    return rPath(real.c_str());
}

namespace {
// The backup's name must hold a plain file (or nothing): a link there would
// carry the backup elsewhere, a folder would never take it.
bool backupNameUsable(const rString& backup)
{
    const platform::FileKind kind = platform::kindOf(backup.c_str(), false);
    return kind == platform::FileKind::missing || kind == platform::FileKind::regular;
}

// Whether the file a save at path (already followed through links) would
// replace is a plain file or absent: a FIFO, a device, a folder, or a link
// that leads nowhere or in a loop is never replaced.
bool replaceableTarget(const rString& path)
{
    platform::FileInfo info;
    if (!platform::pathInfo(path.c_str(), info, false))
        return platform::errorKind(platform::lastError()) == platform::ErrorKind::notFound;
    return info.kind == platform::FileKind::regular;
}
}  // namespace

// A save whose own name ends in ".bak" would be its own backup: turning the
// backup over would throw away the only copy of the version it replaces.
bool isNamedAsBackup(const rString& path)
{
    const char* name = path.c_str();
    const size_t length = std::strlen(name);
    if (length < 4)
        return false;
    const char* tail = name + length - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 'b' && (tail[2] | 0x20) == 'a' && (tail[3] | 0x20) == 'k';
}

bool isReplaceableSaveTarget(const rString& path)
{
    return replaceableTarget(resolvedSavePath(path));
}

namespace {
// Whether the save goes back over the file it was loaded from (and not to
// another file, as a restored version or a copy does).
bool writesOverItsSource(const dSave& save, const rString& path)
{
    return !save.sourcePath.isEmpty() && resolvedSavePath(save.sourcePath).compare(path.c_str()) == 0;
}
}  // namespace

bool saveToFile(dSave& save, const rString& requestedPath, bool makeBackup)
{
    SaveOptions options;
    options.makeBackup = makeBackup;
    return saveToFile(save, requestedPath, options);
}

bool saveToFile(dSave& save, const rString& requestedPath, const SaveOptions& options, SaveOutcome* outcome)
{
    const rString path = resolvedSavePath(requestedPath);
    const rString backup = backupPathFor(path);
    const rArray<uint32_t> previousStarts(save.fileLayout().blockStarts);
    save.clearError();
    if (outcome)
        *outcome = SaveOutcome{};

    // Writers of this folder take turns from the check that the source is
    // unchanged to the replace.
    SaveFolderLock ownLock;
    const rString folder = saveFolderOf(path);
    const bool lockHeld =
        options.heldLock && options.heldLock->isHeld() && options.heldLock->folder().compare(folder.c_str()) == 0;
    if (!lockHeld) {
        switch (ownLock.acquire(folder, options.lockWaitMs)) {
        case SaveFolderLock::Result::locked: break;
        case SaveFolderLock::Result::busy: save.setError(erSaveLockBusy, folder.c_str()); return false;
        case SaveFolderLock::Result::failed:
            if (ownLock.error() == ENOENT)
                save.setError(erSaveFolderMissing, folder.c_str());
            else
                save.setError(erSaveLockFailed, path.c_str(), uint32_t(ownLock.error()));
            return false;
        }
    }
    if (options.makeBackup && isNamedAsBackup(path)) {
        save.setError(erSaveIsBackup, path.c_str());
        return false;
    }
    if (!replaceableTarget(path)) {
        save.setError(erSaveTargetNotFile, path.c_str());
        return false;
    }
    if (options.makeBackup && !backupNameUsable(backup)) {
        save.setError(erSaveBackupNotFile, backup.c_str());
        return false;
    }

    // Leftovers of a save that was interrupted by a crash.
    platform::removeFile((path + ".moving").c_str());
    BackupTurn backupTurn(path, backup);

    const rString tempName = tempFileName();
    rDosStream temp;
    KeptSourceRelease keptSource(&save.fileLayout());
    KeptSourceRelease otherKeptSource(options.otherModelOfTarget ? &options.otherModelOfTarget->fileLayout() : nullptr);
    // The system's error is read where a step fails, before clean-up calls
    // can change it.
    auto failWith = [&](uint32_t code, const char* detail, int systemError = 0) {
        if (!save.hasError())
            save.setError(code, detail, uint32_t(systemError));
        save.fileLayout().blockStarts = previousStarts;  // they must keep describing the file at the source path
        temp.close();
        platform::removeFile(tempName.c_str());
        backupTurn.rollBack();
        keptSource.takeBack(path);
        otherKeptSource.takeBack(path);
        return false;
    };

    if (tempName.isEmpty())
        return failWith(erSaveNoTempFolder, nullptr);
    if (injected(SaveStep::TempFile) || !temp.open(tempName, omCreateTemp))
        return failWith(erSaveTempFile, tempName.c_str(), platform::lastError());
    save.reportProgressTo(options.progress);
    DeflateSettings compression;
    compression.singleThreaded = options.singleThreadedCompression;
    save.compressWith(compression);
    const bool written = !injected(SaveStep::Write) && save.Write(temp, options.overwriteChanged);
    save.reportProgressTo(nullptr);
    if (!written)
        return failWith(cancelRequested(options.progress) ? erSaveCancelled : erSaveWriteFailed, tempName.c_str());
    copyPermissions(path, temp.handle());
    if (injected(SaveStep::Flush) || !temp.sync())
        return failWith(erSaveWriteFailed, tempName.c_str());
    const bool replacing = options.makeBackup && exists(path);
    // The version in the backup is about to be replaced: it must be in the
    // history first (a run killed before adding it, or a history that could
    // not take it then, is made good here), or the save does not happen.
    BackupHistory history(path.c_str());
    if (replacing && exists(backup) && !history.keep(backup.c_str()))
        return failWith(erSaveHistoryBlocked, backup.c_str(), platform::lastError());
    if (options.progress && !options.progress->passPointOfNoReturn())
        return failWith(erSaveCancelled, nullptr);
    // The file at the save's name must still be the one loaded: another
    // program may have put its own version there by a rename meanwhile.
    if (!options.overwriteChanged && writesOverItsSource(save, path) && exists(path)
        && fingerprintOf(path.c_str()) != save.fileLayout().sourceFingerprint)
        return failWith(erSaveSourceChanged, path.c_str());
    // Another program holding the save without delete sharing (the game
    // while it writes) is waited for briefly; the save is refused before
    // anything changes when it does not let go.
    if (!platform::waitUntilReplaceable(path.c_str()))
        return failWith(erSaveReplace, path.c_str(), platform::lastError());
    keptSource.releaseIfItHolds(path);
    otherKeptSource.releaseIfItHolds(path);
    if (replacing && (injected(SaveStep::Backup) || !backupTurn.begin()))
        return failWith(erSaveBackup, backup.c_str(), platform::lastError());
    if (!temp.close())
        return failWith(erSaveWriteFailed, tempName.c_str());
    if (injected(SaveStep::Replace) || !moveFile(tempName.c_str(), path.c_str()))
        return failWith(erSaveReplace, path.c_str(), platform::lastError());
    backupTurn.commit();
    syncFolder(path.directory().c_str());

    // The model now describes the file it has just written.
    save.sourcePath = path;
    {
        rDosStream written;
        rObject ignored;
        if (openSaveFile(written, path, ignored)) {
            save.fileLayout().sourceFingerprint = fingerprintOf(written.handle());
            save.fileLayout().keepSource(platform::duplicateFile(written.handle()));
        } else {
            save.fileLayout().sourceFingerprint = FileFingerprint{};
            save.fileLayout().keepSource(-1);
        }
    }

    // The replaced version, now the backup, also goes into the history
    // (unless the newest entry already holds the same bytes). The save has
    // happened either way: a history that cannot take it is only a warning,
    // with the backup as the safety net until the next save adds it.
    if (replacing) {
        if (!history.keep(backup.c_str(), true) && outcome) {
            outcome->historyWarning = erSaveHistory;
            outcome->historyError = platform::lastError();
        }
    }
    return true;
}

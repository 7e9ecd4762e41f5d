// Writing a save: the header and the other maps' blocks are copied from the
// source file byte for byte; the world block is rebuilt from the two variable
// lists and the untouched rest of the decoded world data; the current map's
// block is rebuilt from its decoded data after the characters were written
// back into it in place.
#include "dsave.h"
#include "rarcstrm.h"
#include "rsystem.h"
#include "saveerrors.h"
#include "savelayout.h"
#include "saveopen.h"

#include "rplatform.h"

#include <cstring>

namespace {
constexpr char kMapTag[4] = {'E', 'r', 'M', 'p'};
constexpr char kEndTag[4] = {'E', 'r', 'E', 'n'};

// The first string of a list that the save format cannot hold, or null.
const rString* firstTooLong(const dVarList& list)
{
    for (uint32_t i = 0; i < list.count(); ++i) {
        const dVar* var = list.at(i);
        if (var->name.length() > kMaxSaveString)
            return &var->name;
        if (var->valueText.length() > kMaxSaveString)
            return &var->valueText;
    }
    return nullptr;
}

// A scratch file taken under the temporary-file lock and removed afterwards.
class ScratchFile {
public:
    ScratchFile() : name_(tempFileName())
    {
        rTempFileLock lock;
        if (!name_.isEmpty() && lock.locked() && file.open(name_, omScratch))
            file.open(name_, omCreateNew);
    }
    ~ScratchFile() { file.remove(); }
    const rString& name() const { return name_; }
    rDosStream file;

private:
    rString name_;
};

}  // namespace

// The source file as it was loaded: the file at sourcePath when it is
// unchanged, else (when asked to overwrite) the descriptor kept since loading.
bool dSave::openUnchangedSource(rDosStream& source, bool overwriteChanged)
{
    const FileFingerprint& sourceFingerprint = layout_->sourceFingerprint;
    const int kept = layout_->keptSource();
    rObject openFailure;
    const bool opened = openSaveFile(source, sourcePath, openFailure);
    if (opened && fingerprintOf(source.handle()) == sourceFingerprint)
        return true;
    if (!overwriteChanged) {
        if (!opened)
            return fail(erSaveSourceOpen, sourcePath.c_str(), openFailure.errorParameter());
        return fail(erSaveSourceChanged, sourcePath.c_str());
    }
    // Replaced by another program (a rename): the loaded file lives on in the
    // kept descriptor. Rewritten in place: its bytes are gone.
    if (kept < 0 || fingerprintOf(kept) != sourceFingerprint)
        return fail(erSaveSourceGone, sourcePath.c_str());
    const int fd = platform::duplicateFile(kept);
    if (fd < 0)
        return fail(erSaveSourceGone, sourcePath.c_str());
    platform::seekFile(fd, 0, platform::SeekFrom::start);
    source.adopt(fd, sourcePath.c_str(), omReadOnly);
    return true;
}

bool dSave::Write(rStream& out, bool overwriteChanged)
{
    clearError();
    SaveFileLayout& layout = *layout_;
    const uint32_t headerEnd = layout.headerEnd;
    const rArray<uint32_t>& blockStarts = layout.blockStarts;
    const rArray<uint32_t>& blockLengths = layout.blockLengths;
    if (!layout.worldTemp.isOpen() || !layout.mapTemp.isOpen())
        return fail(erSaveNotLoaded);
    for (const dVarList* list : {&localVars, &globalVars})
        if (const rString* bad = firstTooLong(*list))
            return fail(erSaveTooLong, bad->c_str(), bad->length());
    for (uint32_t j = 0; j < characterCount(); ++j)
        if (character(j)->name.length() > kMaxSaveString)
            return fail(erSaveTooLong, character(j)->name.c_str(), character(j)->name.length());

    rDosStream source;
    if (!openUnchangedSource(source, overwriteChanged))
        return false;

    if (progress_) {
        // The bytes the steps below copy or compress.
        int64_t total =
            int64_t(headerEnd) + (layout.worldTemp.size() - int64_t(layout.worldRestOffset)) + layout.mapTemp.size();
        for (uint32_t i = 0; i < blockStarts.count(); ++i)
            total += blockStarts.at(i) != 0 ? blockLengths.at(i) : 0;
        progress_->start(total);
    }
    ScratchFile scratch;
    if (scratch.name().isEmpty())
        return fail(erSaveNoTempFolder);
    if (!scratch.file.isOpen())
        return fail(erSaveTempFile, scratch.name().c_str());

    const char* target = "";
    if (auto* onDisk = dynamic_cast<rDosStream*>(&out))
        target = onDisk->fileName().c_str();
    auto writeFailed = [&]() { return fail(erSaveWriteFailed, target); };

    // The save header, unchanged.
    if (!copyWithProgress(out, source, int32_t(headerEnd), progress_) || out.tell() != int32_t(headerEnd))
        return out.isEof() ? fail(erSaveSourceChanged, sourcePath.c_str()) : writeFailed();
    if (!writeWorldBlock(out, scratch.file, target))
        return false;

    rArray<uint32_t> newStarts;
    for (uint32_t i = 0; i < blockStarts.count(); ++i) {
        const uint32_t start = blockStarts.at(i);
        if (start != 0) {
            newStarts.add(uint32_t(out.tell()));
            if (source.seek(int32_t(start), 0) < 0
                || !copyWithProgress(out, source, int32_t(blockLengths.at(i)), progress_))
                return out.isEof() ? fail(erSaveSourceChanged, sourcePath.c_str()) : writeFailed();
        } else {
            newStarts.add(0);
            if (!writeCurrentMapBlock(out, scratch.file, target))
                return false;
        }
    }
    if (!out.write(kEndTag, 4) || !out.flush(-1))
        return writeFailed();
    layout.blockStarts = newStarts;
    return true;
}

// Compresses what write puts into a zlib stream (level 6, window 15, on all
// cores unless single-threaded compression was asked for) into the scratch
// file, made afresh, and leaves that file open for reading from its start:
// the block's length is known only once it is complete.
template <typename Fill>
bool dSave::deflateToScratch(rDosStream& scratchFile, Fill write)
{
    const rString scratchName(scratchFile.fileName());
    if (!scratchFile.open(scratchName, omCreateNew))
        return fail(erSaveTempFile, scratchName.c_str());
    bool ok = false;
    {
        rParallelDeflateStream deflate(scratchFile, deflateSettings_);
        ok = write(deflate) && deflate.flush(-1);
        if (!ok && deflate.errorCode() == erInsufMemory)
            return fail(erInsufMemory);
    }
    ok = ok && !scratchFile.hasError() && scratchFile.flush(-1) && scratchFile.open(scratchName, omReadOnly);
    return ok || fail(erSaveWriteFailed, scratchName.c_str());
}

bool dSave::writeWorldBlock(rStream& out, rDosStream& scratchFile, const char* target)
{
    rDosStream& worldTemp = layout_->worldTemp;
    const uint32_t worldRestOffset = layout_->worldRestOffset;
    if (!worldTemp.open(worldTemp.fileName(), omReadOnly) || worldTemp.seek(int32_t(worldRestOffset), 0) < 0)
        return fail(erSaveTempFile, worldTemp.fileName().c_str());
    const bool compressed = deflateToScratch(scratchFile, [this, &worldTemp](rStream& deflate) {
        return localVars.store(deflate) && globalVars.store(deflate)
            && copyWithProgress(deflate, worldTemp, -1, progress_);
    });
    if (!compressed)
        return false;
    const int32_t length = scratchFile.size();
    if (length < 0 || !out.writeU32(uint32_t(length)) || !out.copyFrom(scratchFile, -1))
        return fail(erSaveWriteFailed, target);
    return true;
}

bool dSave::writeCurrentMapBlock(rStream& out, rDosStream& scratchFile, const char* target)
{
    rDosStream& mapTemp = layout_->mapTemp;
    const rArray<uint32_t>& characterOffsets = layout_->characterOffsets;
    const rString mapTempName(mapTemp.fileName());
    // The characters go back into the decoded map in place: a record keeps
    // its length because the marker and the name never change.
    if (!mapTemp.open(mapTempName, omOpenExisting))
        return fail(erSaveTempFile, mapTempName.c_str());
    for (uint32_t j = 0; j < characterCount(); ++j) {
        if (mapTemp.seek(int32_t(characterOffsets.at(j)), 0) < 0 || !character(j)->store(mapTemp))
            return fail(erSaveWriteFailed, mapTempName.c_str());
    }
    if (!mapTemp.flush(-1) || !mapTemp.open(mapTempName, omReadOnly))
        return fail(erSaveWriteFailed, mapTempName.c_str());
    if (!deflateToScratch(scratchFile, [this, &mapTemp](rStream& deflate) {
            return copyWithProgress(deflate, mapTemp, -1, progress_);
        }))
        return false;
    const int32_t length = scratchFile.size();
    const bool written = length >= 0 && out.write(kMapTag, 4) && out.writeString(mapName) && out.writeU8(0)
        && out.writeU32(uint32_t(length)) && out.copyFrom(scratchFile, -1);
    return written || fail(erSaveWriteFailed, target);
}

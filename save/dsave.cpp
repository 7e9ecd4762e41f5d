/*
 * Builds and tears down the save model, records its errors and turns it into text. A dSave owns a
 * SaveFileLayout, whose destructor closes the source descriptor kept since loading and deletes the
 * two scratch files. fail is where load and write steps report a failure, and a cancellation
 * requested through progress overrides whatever they report. readSaveHeader opens a file, reads
 * only its header into a new dSave and hands that object to the caller, or copies its error out
 * and deletes it.
 */
#include "dsave.h"
#include "saveerrors.h"

#include "gamecatalogue.h"
#include "savelayout.h"
#include "saveopen.h"

#include "rplatform.h"

dSave::dSave(const rString& path, uint32_t word)
    : sourcePath(path), creationWord(word), layout_(std::make_unique<SaveFileLayout>())
{
    sourcePath.setUnixStyle(true);
}

dSave::~dSave() = default;

SaveFileLayout::~SaveFileLayout()
{
    // Passing -1 closes the descriptor kept since loading and leaves none kept.
    keepSource(-1);
    // The decoded data lives in two scratch files that belong to this model.
    if (!mapTemp.fileName().isEmpty())
        mapTemp.remove();
    if (!worldTemp.fileName().isEmpty())
        worldTemp.remove();
}

void SaveFileLayout::keepSource(int fd)
{
    if (keptSource_ >= 0)
        platform::closeFile(keptSource_);
    keptSource_ = fd;
}

const FileFingerprint& dSave::sourceFingerprint() const
{
    return layout_->sourceFingerprint;
}

uint32_t dSave::mapBlockCount() const
{
    return layout_->blockStarts.count();
}

bool dSave::fail(uint32_t code, const char* detail, uint32_t parameter)
{
    if (cancelRequested(progress_))
        code = erSaveCancelled, detail = nullptr, parameter = 0;  // whatever the interrupted step made of it
    // The first error of a class is kept: a later failure replaces it only when its class differs,
    // so the cause a step reported first survives the steps that fail after it.
    if (!hasError() || errorClass(errorCode()) != errorClass(code))
        setError(code, detail, parameter);
    return false;
}

rString dSave::locationKey(const char* name)
{
    const rString map(name ? name : "");
    const char* p = map.c_str();
    while (*p == '_')
        ++p;
    while (*p && *p != '_')
        ++p;
    // A name with no underscore after its leading ones runs p to its end and gives an empty key.
    if (*p == '_')
        ++p;
    rString key(p);
    const int32_t dot = key.lastIndexOf('.');
    // The extension is cut only when its dot lies after the last backslash, so a dot in a folder
    // part of the name is kept.
    if (dot >= 0 && dot > key.lastIndexOf('\\'))
        key = key.left(dot);
    return key;
}

void dSave::Describe(rString& text, bool longForm, const GameCatalogue& catalogue) const
{
    const rString& location = catalogue.locationName(locationKey(mapName.c_str()).c_str());
    text.format(longForm ? "\n%s\n%02u.%02u.%04u - %02u:%02u:%02u\n" : "%s - %02u.%02u.%04u - %02u:%02u:%02u",
                location.c_str(), unsigned(savedAt[day]), unsigned(savedAt[month]), unsigned(savedAt[year]),
                unsigned(savedAt[hour]), unsigned(savedAt[minute]), unsigned(savedAt[second]));
    if (!longForm)
        return;
    // The party is appended one catalogue name per human, each followed by "; "; a human the
    // catalogue does not know adds an empty name.
    bool any = false;
    for (uint32_t i = 0; i < humanCount(); ++i) {
        text.append(catalogue.humanName(humanId(i).c_str()));
        text.append("; ");
        any = true;
    }
    if (any)
        text.setLength(text.length() - 1);  // drop the last "; " (the length passed counts the terminator)
}

bool dSave::LoadFile(const GameCatalogue& catalogue)
{
    // openSaveFile opens the descriptor and records any open error on this object; Load runs only
    // when that succeeded.
    rDosStream file(-1, rDosStream::kBufferSize);
    return openSaveFile(file, sourcePath, *this) && Load(file, catalogue);
}

dSave* readSaveHeader(const rString& path, uint32_t creationWord, rObject* why)
{
    // Takes the open error when the caller gave no why.
    rObject openFailure;
    rDosStream file;
    if (!openSaveFile(file, path, why ? *why : openFailure))
        return nullptr;
    dSave* save = new dSave(path, creationWord);
    const bool ok = save->ReadHeader(file);
    file.close();
    // On failure the error is copied to why before the object holding it is deleted; on success
    // the returned object is the caller's to delete.
    if (!ok) {
        if (why)
            why->setError(save->errorCode(), save->errorDetail(), save->errorParameter());
        delete save;
        return nullptr;
    }
    return save;
}

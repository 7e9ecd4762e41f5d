#pragma once
// dSave: one opened save file. It keeps what the editor shows and changes
// (the header fields, the party's characters, the two variable lists) and
// what it needs to write the file back without understanding all of it:
// where the header ends and the map blocks lie in the source file, where each
// character record lies in the decoded current map, and two temporary files
// holding the decoded world data and the decoded current map.
#include "dpers.h"
#include "dvar.h"
#include "fingerprint.h"
#include "rcollection.h"
#include "rdosstrm.h"
#include "rstring.h"
#include "saveprogress.h"

#include <cstdint>

class dSave : public rObject {
public:
    // Indices of savedAt (the SYSTEMTIME layout).
    enum TimeField { year, month, dayOfWeek, day, hour, minute, second, milliseconds };

    dSave(const rString& path, uint32_t creationWord);
    ~dSave() override;
    dSave(const dSave&) = delete;
    dSave& operator=(const dSave&) = delete;

    // Reads only the header (title, map name, time, human list).
    bool ReadHeader(rStream& stream);
    // Reads the whole save from a stream opened read-only on sourcePath. On
    // failure the error record says why (see saveerrors.h).
    bool Load(rStream& stream);
    // Opens sourcePath as openSaveFile does (a regular file, never blocking)
    // and reads the whole save from it; on failure the error record says why.
    bool LoadFile();
    // Writes the model as a complete save file into output (positioned at its
    // start). On success blockStarts describe the file just written. The
    // parts the model does not hold are copied from the source file, which
    // must be unchanged since loading; with overwriteChanged a source changed
    // on disk is passed over and the file as it was loaded is used instead
    // (still open since loading), as long as it was replaced rather than
    // rewritten in place.
    bool Write(rStream& output, bool overwriteChanged = false);

    // Keeps a descriptor of the file the model now describes (taken over),
    // so that its bytes stay readable when another program replaces it.
    void keepSource(int fd);

    // Load and Write tell progress how far they are and stop when it asks
    // them to (the reason is then erSaveCancelled); null for neither.
    void reportProgressTo(SaveProgress* progress) { progress_ = progress; }
    SaveProgress* progress() const { return progress_; }

    // Opens the file the model was read from as it was loaded: the file at
    // sourcePath when unchanged, else the descriptor kept since loading.
    bool openLoadedSource(rDosStream& source) { return openUnchangedSource(source, true); }

    // The short form (the document title) or the long form (the load dialog).
    void Describe(rString& text, bool longForm) const;
    // The settings key of the location named by a map name ("lev_aryaneast.lvl"
    // gives "aryaneast").
    static rString locationKey(const char* mapName);

    uint32_t characterCount() const { return characters.count(); }
    dPers* character(uint32_t i) const { return static_cast<dPers*>(characters.at(i)); }
    uint32_t humanCount() const { return humanIds.count(); }
    const rString& humanId(uint32_t i) const { return *static_cast<rString*>(humanIds.at(i)); }

    uint32_t headerWord = 0;
    rString headerText;
    rString mapName;
    uint16_t savedAt[8] = {};
    dVarList localVars;
    dVarList globalVars;
    rArray<uint32_t> blockStarts;
    rArray<uint32_t> blockLengths;
    rArray<uint32_t> characterOffsets;
    // For each character, the index of its human in the header's list (a
    // human without a record has no character).
    rArray<uint32_t> characterHumans;
    uint32_t headerEnd = 0;
    uint32_t worldRestOffset = 0;
    rDosStream mapTemp;
    rDosStream worldTemp;
    rCollection humanIds;
    rCollection characters;
    rString sourcePath;
    uint32_t creationWord;
    // The source file as Load read it; Write refuses to copy from a changed file.
    FileFingerprint sourceFingerprint;

private:
    bool fail(uint32_t code, const char* detail = nullptr, uint32_t parameter = 0);
    bool openUnchangedSource(rDosStream& source, bool overwriteChanged);

    int keptSource_ = -1;
    SaveProgress* progress_ = nullptr;
    bool loadVariables(dVarList& list, const char* which);
    bool inflateToTemp(rStream& file, rDosStream& temp, uint32_t damagedCode, const char* damagedDetail);
    bool decodeCurrentMap(rStream& file, const rString& blockName);
    bool findCharacter(uint32_t human);
    template <typename Fill>
    bool deflateToScratch(rDosStream& scratchFile, Fill write);
    bool writeWorldBlock(rStream& output, rDosStream& scratch, const char* target);
    bool writeCurrentMapBlock(rStream& output, rDosStream& scratch, const char* target);
};

// Reads a header-only dSave for path; null when the file is not a readable
// save, and then why (when given) records the reason.
dSave* readSaveHeader(const rString& path, uint32_t creationWord, rObject* why = nullptr);

#pragma once
// dSave: one opened save file, as the editor shows and changes it: the
// header fields, the party's characters, the two variable lists and, carried
// unread, the other maps' blocks. How the source file is laid out (where the
// header ends and the blocks lie, where each character record sits in the
// decoded current map) and the temporary files with the decoded data belong
// to the reader and the writer alone: they live in SaveFileLayout
// (savelayout.h), which nothing else needs to include.
#include "dpers.h"
#include "dvar.h"
#include "fingerprint.h"
#include "rcollection.h"
#include "rdosstrm.h"
#include "rstring.h"
#include "paralleldeflate.h"
#include "saveprogress.h"

#include <cstdint>
#include <memory>
#include <vector>

class CharacterScan;
class GameCatalogue;
struct SaveFileLayout;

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
    // Reads the whole save from a stream opened read-only on sourcePath; the
    // catalogue names the character each human's record carries. On failure
    // the error record says why (see saveerrors.h).
    bool Load(rStream& stream, const GameCatalogue& catalogue);
    // Opens sourcePath as openSaveFile does (a regular file, never blocking)
    // and reads the whole save from it; on failure the error record says why.
    bool LoadFile(const GameCatalogue& catalogue);
    // Writes the model as a complete save file into output (positioned at its
    // start). On success the layout describes the file just written. The
    // parts the model does not hold are copied from the source file, which
    // must be unchanged since loading; with overwriteChanged a source changed
    // on disk is passed over and the file as it was loaded is used instead
    // (still open since loading), as long as it was replaced rather than
    // rewritten in place.
    bool Write(rStream& output, bool overwriteChanged = false);

    // Load and Write tell progress how far they are and stop when it asks
    // them to (the reason is then erSaveCancelled); null for neither.
    void reportProgressTo(SaveProgress* progress) { progress_ = progress; }
    SaveProgress* progress() const { return progress_; }
    // How Write compresses the world and the current map: on all cores by
    // default, or as one plain zlib stream on one thread.
    void compressWith(const DeflateSettings& settings) { deflateSettings_ = settings; }

    // Opens the file the model was read from as it was loaded: the file at
    // sourcePath when unchanged, else the descriptor kept since loading.
    bool openLoadedSource(rDosStream& source) { return openUnchangedSource(source, true); }
    // The source file as Load read it (or as the last save wrote it).
    const FileFingerprint& sourceFingerprint() const;

    // The short form (the document title) or the long form (the load
    // dialog), with the location and the party named by the catalogue.
    void Describe(rString& text, bool longForm, const GameCatalogue& catalogue) const;
    // The settings key of the location named by a map name ("lev_aryaneast.lvl"
    // gives "aryaneast").
    static rString locationKey(const char* mapName);

    uint32_t characterCount() const { return uint32_t(characters.size()); }
    dPers* character(uint32_t i) const { return characters.at(i).get(); }
    uint32_t humanCount() const { return humanIds.count(); }
    const rString& humanId(uint32_t i) const { return *static_cast<rString*>(humanIds.at(i)); }
    // The map blocks of the file, the current map's among them: the others
    // are carried unread and written back byte for byte.
    uint32_t mapBlockCount() const;

    uint32_t headerWord = 0;
    rString headerText;
    rString mapName;
    uint16_t savedAt[8] = {};
    dVarList localVars;
    dVarList globalVars;
    rCollection humanIds;
    std::vector<std::unique_ptr<dPers>> characters;
    // For each character, the index of its human in the header's list (a
    // human without a record has no character).
    rArray<uint32_t> characterHumans;
    rString sourcePath;
    uint32_t creationWord;

    // The reader's and the writer's bookkeeping of the source file.
    SaveFileLayout& fileLayout() { return *layout_; }
    const SaveFileLayout& fileLayout() const { return *layout_; }

private:
    bool fail(uint32_t code, const char* detail = nullptr, uint32_t parameter = 0);
    bool openUnchangedSource(rDosStream& source, bool overwriteChanged);

    bool loadVariables(dVarList& list, const char* which);
    bool inflateToTemp(rStream& file, rDosStream& temp, uint32_t damagedCode, const char* damagedDetail,
                       CharacterScan* scan);
    bool decodeCurrentMap(rStream& file, const rString& blockName, const GameCatalogue& catalogue);
    bool findCharacter(uint32_t human, const GameCatalogue& catalogue, CharacterScan& scan);
    template <typename Fill>
    bool deflateToScratch(rDosStream& scratchFile, Fill write);
    bool writeWorldBlock(rStream& output, rDosStream& scratch, const char* target);
    bool writeCurrentMapBlock(rStream& output, rDosStream& scratch, const char* target);

    std::unique_ptr<SaveFileLayout> layout_;
    SaveProgress* progress_ = nullptr;
    DeflateSettings deflateSettings_;
};

// Reads a header-only dSave for path; null when the file is not a readable
// save, and then why (when given) records the reason.
dSave* readSaveHeader(const rString& path, uint32_t creationWord, rObject* why = nullptr);

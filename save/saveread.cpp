// Reading a save: the header alone (for listing) or the whole file.
#include "dsave.h"
#include "gamecatalogue.h"
#include "rarcstrm.h"
#include "rcodepage.h"
#include "charactersearch.h"
#include "pieceworker.h"
#include "rsystem.h"
#include "savelayout.h"
#include "saveerrors.h"
#include "savestring.h"

#include "rplatform.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr char kSaveTag[4] = {'E', 'r', 'S', 'g'};
constexpr char kMapTag[4] = {'E', 'r', 'M', 'p'};
constexpr uint32_t kSkippedBlock = 19200;
// A party is a handful of people; a count far beyond that means damage, and
// accepting it would let a tiny file claim unbounded memory.
constexpr uint32_t kMaxHumans = 65535;

// Field names for the reasons, in the save's code page.
rString field(const char* utf8)
{
    std::string text;
    utf8ToCp1251(utf8, text);
    return rString(text.c_str());
}

// True when the stream's failure was a string over the format's limit.
bool wasTooLong(const rStream& s)
{
    return s.errorCode() == erStreamRead && s.errorParameter() > kMaxSaveString;
}

}  // namespace

bool dSave::ReadHeader(rStream& s)
{
    headerText.clear();
    mapName.clear();
    humanIds.freeAll();

    char tag[4] = {};
    if (!s.read(tag, 4) || std::memcmp(tag, kSaveTag, 4) != 0)
        return fail(erSaveSignature);

    auto failedField = [&](const char* utf8) {
        if (wasTooLong(s))
            return fail(erSaveLongString, field(utf8).c_str(), s.errorParameter());
        return fail(erSaveHeader, field(utf8).c_str());
    };
    auto readText = [&](rString& text, const char* utf8) {
        switch (readSaveString(s, text)) {
        case SaveStringRead::ok: return true;
        case SaveStringRead::holdsNul: return fail(erSaveNulByte, field(utf8).c_str());
        case SaveStringRead::failed: break;
        }
        return failedField(utf8);
    };
    bool ok = s.readU32(headerWord) || failedField("слово заголовка");
    ok = ok && readText(headerText, "название");
    ok = ok && readText(mapName, "имя карты");
    if (ok) {
        uint8_t time[16];
        ok = s.read(time, 16) || failedField("время сохранения");
        for (int i = 0; ok && i < 8; ++i)
            savedAt[i] = uint16_t(time[2 * i] | time[2 * i + 1] << 8);
    }
    s.seek(int32_t(kSkippedBlock), 1);
    if (ok) {
        uint32_t count = 0;
        ok = s.readU32(count) || failedField("число персонажей");
        if (ok && count > kMaxHumans)
            ok = fail(erSaveTooManyHumans, nullptr, count);
        for (uint32_t i = 0; ok && i < count; ++i) {
            auto* id = new rString(1, 16);
            id->setUnixStyle(true);
            if (readText(*id, rString::printf("персонаж %u", i + 1).c_str())) {
                humanIds.add(id);
            } else {
                delete id;
                ok = false;
            }
        }
    }
    layout_->headerEnd = uint32_t(s.tell());
    return ok;
}

bool dSave::Load(rStream& file, const GameCatalogue& catalogue)
{
    clearError();
    SaveFileLayout& layout = *layout_;
    auto* onDisk = dynamic_cast<rDosStream*>(&file);
    // Every length and position of the format is 32-bit: a larger file cannot
    // be a save, and reading it would only end in a misleading reason. (The
    // stream's own size() cannot tell: its positions are 32-bit too.)
    platform::FileInfo info;
    if (onDisk && platform::fileInfo(onDisk->handle(), info) && info.size > INT32_MAX)
        return fail(erSaveTooLarge, onDisk->fileName().c_str());
    const int64_t fileSize = file.size();
    if (progress_)
        progress_->start(fileSize);
    if (!ReadHeader(file))
        return false;
    if (onDisk) {
        layout.sourceFingerprint = fingerprintOf(onDisk->handle());
        layout.keepSource(platform::duplicateFile(onDisk->handle()));
    }

    uint32_t worldLength = 0;
    if (!file.readU32(worldLength))
        return fail(erSaveWorldLength);
    const int64_t worldEnd = int64_t(file.tell()) + worldLength;
    if (fileSize >= 0 && worldEnd > fileSize)
        return fail(erSaveWorldData);

    if (!inflateToTemp(file, layout.worldTemp, erSaveWorldData, nullptr, nullptr))
        return false;
    file.seek(int32_t(worldEnd), 0);

    if (!loadVariables(localVars, "локальных переменных") || !loadVariables(globalVars, "глобальных переменных"))
        return false;
    layout.worldRestOffset = uint32_t(layout.worldTemp.tell());

    bool ok = true;
    bool currentSeen = false;
    int32_t blockStart = file.tell();
    char tag[4] = {};
    while (file.read(tag, 4) && std::memcmp(tag, kMapTag, 4) == 0) {
        rString blockName;
        uint32_t length = 0;
        const SaveStringRead name = readSaveString(file, blockName);
        if (name == SaveStringRead::holdsNul) {
            // A block name cut at a NUL could pass for the current map's.
            ok = fail(erSaveNulByte, (field("блок карты ") + blockName).c_str());
            break;
        }
        if (name != SaveStringRead::ok || !file.readU32(length))
            break;
        const int64_t blockEnd = int64_t(file.tell()) + length;
        if (fileSize >= 0 && blockEnd > fileSize) {
            ok = fail(erSaveBlockCut, blockName.c_str());
            break;
        }
        layout.blockLengths.add(uint32_t(blockEnd - blockStart));
        // Only the first block of the current map is decoded; a second one of
        // the same name is carried like any other map's block.
        if (!currentSeen && blockName.compareNoCase(mapName.c_str()) == 0) {
            currentSeen = true;
            if (!decodeCurrentMap(file, blockName, catalogue))
                ok = false;
            layout.blockStarts.add(0);
        } else {
            layout.blockStarts.add(uint32_t(blockStart));
        }
        file.seek(int32_t(blockEnd), 0);
        blockStart = int32_t(blockEnd);
    }
    if (!ok)
        return false;
    if (characters.empty())
        return fail(erSaveNoCharacter);
    return true;
}

bool dSave::loadVariables(dVarList& list, const char* which)
{
    if (list.load(layout_->worldTemp))
        return true;
    if (list.errorCode() == erSaveNulByte)
        return fail(erSaveNulByte,
                    (field(rString::printf("список %s, переменная «", which).c_str()) + list.errorDetail() + field("»"))
                        .c_str());
    return fail(erSaveVarList, field(which).c_str());
}

// Decodes a zlib block of file into a fresh temporary file, then reopens that
// file for reading. Damaged data and a failing disk are told apart: the one is
// the save's fault (damagedCode), the other the machine's. With a scan, the
// decoded bytes are searched on a second thread while the next are decoded.
bool dSave::inflateToTemp(rStream& file, rDosStream& temp, uint32_t damagedCode, const char* damagedDetail,
                          CharacterScan* scan)
{
    const rString name = tempFileName();
    if (name.isEmpty())
        return fail(erSaveNoTempFolder);
    if (!temp.open(name, omCreateTemp))
        return fail(erSaveTempFile, name.c_str(), uint32_t(platform::lastError()));
    bool finished = false;
    bool scanned = true;
    {
        std::unique_ptr<PieceWorker> worker;
        try {
            if (scan)
                worker = std::make_unique<PieceWorker>([scan](const uint8_t* data, size_t n) { scan->feed(data, n); });
        } catch (...) {
            scan->abandon();  // no thread or no memory for it: the per-human passes find the same
        }
        rInflateStream inflate(&file);
        copyWithProgress(
            temp, inflate, -1, progress_, [&file] { return int64_t(file.tell()); }, worker.get());
        finished = inflate.finished();
        inflate.detach();
        // The worker's thread ends here whatever happened.
        scanned = !worker || worker->finish();
    }
    if (cancelRequested(progress_))
        return fail(erSaveCancelled);
    if (!scanned)
        return fail(erInsufMemory);
    const bool writeFailed = temp.errorCode() == erStreamWrite;
    temp.clearError();
    if (writeFailed || !temp.flush(-1))
        return fail(erSaveWriteFailed, name.c_str());
    if (!finished)
        return fail(damagedCode, damagedDetail);
    if (!temp.open(name, omReadOnly))
        return fail(erSaveTempFile, name.c_str(), uint32_t(platform::lastError()));
    return true;
}

// Decodes the current map and finds every human's record in it: one pass
// over the data as it is decoded finds all locators and markers at once.
bool dSave::decodeCurrentMap(rStream& file, const rString& blockName, const GameCatalogue& catalogue)
{
    std::vector<rString> ids;
    for (uint32_t i = 0; i < humanCount(); ++i)
        ids.push_back(humanId(i));
    CharacterScan scan(ids);
    if (!inflateToTemp(file, layout_->mapTemp, erSaveMapData, blockName.c_str(), &scan))
        return false;
    for (uint32_t i = 0; i < humanCount(); ++i)
        if (!findCharacter(i, catalogue, scan))
            return false;
    return true;
}

// Finds a human's entry in the decoded map (its locator), then from there the
// first character record that carries the human's name.
bool dSave::findCharacter(uint32_t human, const GameCatalogue& catalogue, CharacterScan& scan)
{
    rDosStream& mapTemp = layout_->mapTemp;
    const rString& id = humanId(human);
    const rString& expected = catalogue.humanName(id.c_str());
    if (expected.isEmpty())
        return fail(erSaveHumanName, id.c_str());

    const CharacterPlace place =
        scan.overflowed() ? findCharacterByPasses(mapTemp, id, expected) : scan.place(human, mapTemp, expected);
    if (place.locatorAt < 0)
        return fail(erSaveLocator, id.c_str());
    if (place.recordAt < 0)
        return true;  // a human without a record of its own is left out

    mapTemp.clearError();
    mapTemp.seek(place.recordAt, 0);
    auto pers = std::make_unique<dPers>();
    if (!pers->load(mapTemp))
        return fail(erSaveCharacter, id.c_str());
    layout_->characterOffsets.add(uint32_t(place.recordAt));
    characterHumans.add(human);
    characters.push_back(std::move(pers));
    return true;
}

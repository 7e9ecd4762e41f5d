/*
 * Builds the demo save folder from a fixed plan. demoFolderPlan lists each file's folder, name,
 * header title, map and modification time, and writeDemoFolder walks that list in order. For each
 * entry it encodes either a demo save or, for the one non-save entry, a save with a bad signature.
 * It then writes the bytes and stamps the file's time. The first failure to create a folder, write
 * a file or set a time returns false, and files already written stay in place.
 */
#include "samplegen/demofolder.h"

#include "samplegen/filetime.h"

#include <ctime>

#include <filesystem>
#include <system_error>

#include "samplegen/broken.h"
#include "samplegen/save.h"
#include "samplegen/text.h"

namespace samplegen {

// Times are offsets from base. In Save, broken.sav is base+5d, then save_03 at +4d2h, save_01 at
// +3d7h, save_04 at +2d and save_02 at +1d30m. In Autosave the order is auto_02 at +4d5h, auto_03
// at +4d3h and auto_01 at +3d. Each folder is therefore newest first, while the names are out of
// order.
std::vector<DemoFile> demoFolderPlan()
{
    const int64_t base = 1709294400;  // 2024-03-01 12:00:00
    const int64_t hour = 3600, day = 86400;
    // File names do not follow the time order, so that a listing sorted by
    // name instead of time shows up.
    return {
        {"Save", "broken.sav", "", "", base + 5 * day, false},
        {"Save", "save_03.sav", cp1251("Перед штурмом завода"), "lev_whharbor.lvl", base + 4 * day + 2 * hour, true},
        {"Save", "save_01.sav", cp1251("Начало пути"), "lev_aryaneast.lvl", base + 3 * day + 7 * hour, true},
        {"Save", "save_04.sav", cp1251("Ночь в Норд-Сити"), "lev_swamp.lvl", base + 2 * day, true},
        {"Save", "save_02.sav", cp1251("У ворот Арийска"), "_lev_dump.lvl", base + day + 30 * 60, true},
        {"Autosave", "auto_02.sav", cp1251("Автосохранение: Пустошь"), "lev_wasteland.lvl", base + 4 * day + 5 * hour,
         true},
        {"Autosave", "auto_03.sav", cp1251("Автосохранение: Бункер"), "lev_bunker.lvl", base + 4 * day + 3 * hour,
         true},
        {"Autosave", "auto_01.sav", cp1251("Автосохранение: Кишлак"), "lev_kishlak.lvl", base + 3 * day, true},
    };
}

bool writeDemoFolder(const std::string& dir, uint64_t seed)
{
    std::error_code ec;
    // create_directories reports no error for a folder that already exists, so running this again
    // over an existing demo folder succeeds.
    for (const char* sub : {"Save", "Autosave"}) {
        std::filesystem::create_directories(std::filesystem::path(dir) / sub, ec);
        if (ec)
            return false;
    }
    // n counts the plan's entries from 1 and feeds subSeed, so each file's seed depends on its
    // position in the plan; reordering the plan changes every later file's bytes.
    uint64_t n = 0;
    for (const DemoFile& f : demoFolderPlan()) {
        ++n;
        Save s;
        if (f.isSave) {
            DemoOptions o;
            o.title = f.title;
            o.mapName = f.mapName;
            // The header's save time is taken from the same value as the file's modification time,
            // so both agree.
            o.savedAt = systemTimeFromUnix(f.mtime);
            s = demoSave(subSeed(seed, n), o);
        } else {
            s = brokenSave(Broken::BadSignature, subSeed(seed, n));
        }
        std::string path = (std::filesystem::path(dir) / f.folder / f.fileName).string();
        if (!writeFile(path, encode(s).bytes))
            return false;
        // The time is set only after the write, because writing the file would otherwise replace
        // it with the current time.
        if (!setModifiedTime(path, f.mtime))
            return false;
    }
    return true;
}

}  // namespace samplegen

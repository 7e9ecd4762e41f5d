// The demo save folder: Save and Autosave with a few saves each, listed newest
// first in a known order, and one file that is not a save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samplegen {

struct DemoFile {
    std::string folder;    // "Save" or "Autosave"
    std::string fileName;  // e.g. "save_03.sav"
    std::string title;     // Windows-1251 header title; empty for the non-save
    std::string mapName;   // current map; empty for the non-save
    int64_t mtime = 0;     // modification time, seconds since 1970
    bool isSave = true;    // false for the file with a wrong signature
};

// The files of the demo folder; within each folder newest first, which is the
// order a listing sorted by modification time shows.
std::vector<DemoFile> demoFolderPlan();

// Writes dir/Save and dir/Autosave with the planned files and modification
// times, creating the folders as needed. Writing again rewrites the same bytes.
bool writeDemoFolder(const std::string& dir, uint64_t seed);

}  // namespace samplegen

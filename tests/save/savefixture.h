#pragma once
// Generated saves on disk and the model read from them.
#include "dsave.h"
#include "samplegen/broken.h"
#include "samplegen/save.h"
#include "scratchdir.h"

#include <memory>
#include <string>
#include <vector>

std::string asString(const samplegen::Bytes& bytes);
samplegen::Bytes asBytes(const std::string& text);

// Writes the save to path and returns what the generator says about it.
samplegen::EncodedSave writeSave(const std::string& path, const samplegen::Save& save);

// Reads the whole save at path; null (with the reason in *reason) on failure.
std::unique_ptr<dSave> loadSave(const std::string& path, uint32_t* reason = nullptr);

// Names of the files in this process's work folder.
std::vector<std::string> workFolderFiles();

// Offsets of the "ErMp" tags of a save file whose header ends at headerEnd.
std::vector<size_t> mapBlockOffsets(const std::string& file, size_t headerEnd);

// The decoded data of the block at offset (a map block when it starts with
// "ErMp", else the world block whose length field is there).
samplegen::Bytes decodedBlock(const std::string& file, size_t offset);

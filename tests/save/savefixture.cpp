/*
 * Helpers for the save tests: conversion between std::string and samplegen::Bytes, writing a
 * generated save to disk, loading a model with the shipped catalogue, listing the work folder, and
 * finding and decompressing the blocks of a save file. decodedBlock and mapBlockOffsets walk the
 * file layout with length fields read by memcpy, so they assume a well-formed file and a
 * little-endian host.
 */
#include "savefixture.h"

#include "saveopen.h"

#include "rdirectory.h"
#include "rdosstrm.h"
#include "rsystem.h"
#include "samplegen/records.h"
#include "shippedcatalogue.h"

#include <algorithm>
#include <cstring>

std::string asString(const samplegen::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

samplegen::Bytes asBytes(const std::string& text)
{
    return samplegen::Bytes(text.begin(), text.end());
}

samplegen::EncodedSave writeSave(const std::string& path, const samplegen::Save& save)
{
    samplegen::EncodedSave encoded = samplegen::encode(save);
    writeBytes(path, asString(encoded.bytes));
    return encoded;
}

// *reason receives the error code whether or not the load succeeded. The model is returned only
// when LoadFile succeeds.
std::unique_ptr<dSave> loadSave(const std::string& path, uint32_t* reason)
{
    auto save = std::make_unique<dSave>(rPath(path.c_str()), 0);
    const bool ok = save->LoadFile(shippedCatalogue());
    if (reason)
        *reason = save->errorCode();
    return ok ? std::move(save) : nullptr;
}

std::vector<std::string> workFolderFiles()
{
    std::vector<std::string> names;
    // The names are sorted so that two listings compare equal whatever order the directory
    // returns.
    rDirectory search(rWorkFolders::instance().folder() + "*", rDirectory::files);
    while (search.next())
        names.push_back(search.entry().name.c_str());
    std::sort(names.begin(), names.end());
    return names;
}

samplegen::Bytes decodedBlock(const std::string& file, size_t offset)
{
    const std::string all = readBytes(file);
    size_t at = offset;
    // A map block starts with "ErMp", a 4-byte name length, the name and one more byte, and only
    // then comes the data length. For a name of 2 bytes, the length field sits 11 bytes after the
    // tag.
    if (all.compare(at, 4, "ErMp") == 0) {
        at += 4;
        uint32_t n = 0;
        std::memcpy(&n, all.data() + at, 4);
        at += 4 + n + 1;
    }
    uint32_t length = 0;
    std::memcpy(&length, all.data() + at, 4);
    at += 4;
    // The data is decompressed with zlib.
    return samplegen::zlibDecompress(asBytes(all.substr(at, length)));
}

std::vector<size_t> mapBlockOffsets(const std::string& file, size_t headerEnd)
{
    auto u32At = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    std::vector<size_t> offsets;
    // Skips the world block, whose 4-byte length sits at headerEnd. The loop then stops at the
    // first position that is not an "ErMp" tag or when fewer than 8 bytes remain.
    size_t at = headerEnd + 4 + u32At(headerEnd);
    while (at + 8 <= file.size() && file.compare(at, 4, "ErMp") == 0) {
        offsets.push_back(at);
        const size_t nameLength = u32At(at + 4);
        const size_t lengthAt = at + 8 + nameLength + 1;
        at = lengthAt + 4 + u32At(lengthAt);
    }
    return offsets;
}

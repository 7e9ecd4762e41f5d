#pragma once
// How a loaded save's source file is laid out and where its decoded data
// lies: the bookkeeping that lets the writer copy what the model does not
// hold. Only the reader, the writer, the save procedure and the comparison
// of carried data use it; the model (dsave.h) keeps it out of sight.
#include "fingerprint.h"
#include "rarray.h"
#include "rdosstrm.h"

#include <cstdint>

struct SaveFileLayout {
    SaveFileLayout() = default;
    // Removes the temporary files and closes the kept descriptor.
    ~SaveFileLayout();
    SaveFileLayout(const SaveFileLayout&) = delete;
    SaveFileLayout& operator=(const SaveFileLayout&) = delete;

    // Keeps a descriptor of the file the model now describes (taken over),
    // so that its bytes stay readable when another program replaces it.
    void keepSource(int fd);
    int keptSource() const { return keptSource_; }

    // Offset of the world block's length: everything before is the header,
    // copied unchanged.
    uint32_t headerEnd = 0;
    // Start and length (tag to end of data) of each map block; the current
    // map's block has start 0, as it is rebuilt rather than copied.
    rArray<uint32_t> blockStarts;
    rArray<uint32_t> blockLengths;
    // Where each character record lies in the decoded current map.
    rArray<uint32_t> characterOffsets;
    // Where the world data after the two variable lists begins.
    uint32_t worldRestOffset = 0;
    // The decoded current map and the decoded world data.
    rDosStream mapTemp;
    rDosStream worldTemp;
    // The source file as Load read it; Write refuses to copy from a changed file.
    FileFingerprint sourceFingerprint;

private:
    int keptSource_ = -1;
};

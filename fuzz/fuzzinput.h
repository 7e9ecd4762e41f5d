#pragma once
// Helpers shared by the fuzz targets: the input as a stream or as a file.
#include "rdosstrm.h"
#include "rmemstrm.h"

#include <cstddef>
#include <cstdint>

// A memory stream holding exactly the input, positioned at its start.
inline void fillMemoryStream(rMemoryStream& stream, const uint8_t* data, size_t size)
{
    if (size > 0)
        stream.write(data, uint32_t(size));
    stream.seek(0, 0);
    stream.clearError();
}

// The input written to a file of this process's work folder, whose name stays
// the same for every input (the file is rewritten each time). Empty on failure.
rString inputFile(const uint8_t* data, size_t size, const char* extension);

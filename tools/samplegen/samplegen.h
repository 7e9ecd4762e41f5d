// The sample-save generator: builds save files from their parts with the
// standard library and zlib only, so that it checks the editor's own reader and
// writer from the outside. Deterministic: the same seed gives the same bytes.
#pragma once

#include "samplegen/broken.h"
#include "samplegen/bytes.h"
#include "samplegen/demofolder.h"
#include "samplegen/gamedata.h"
#include "samplegen/mapgen.h"
#include "samplegen/records.h"
#include "samplegen/save.h"
#include "samplegen/text.h"

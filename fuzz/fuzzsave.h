#pragma once
// A small generated save written once to a file of this process's work
// folder, for the targets that need a valid save beside the fuzzed input.
#include "rstring.h"

#include <string>

// The path of the file (written on the first call) and its bytes.
const rString& fuzzSampleSavePath();
const std::string& fuzzSampleSaveBytes();

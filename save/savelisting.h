#pragma once
// The saves of one folder as the load dialog and the tool list them: every
// "*.sav" file whose header reads, newest first by last-write time, saves of
// the same time by path. Only each file's header is read.
#include "dsave.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<dSave>> listSaves(const rString& folder);

#pragma once
// Comparing two saves: what differs between two models, field by field.
// Header fields by name; characters matched by human id (every number field,
// flag, skill mark and carried field, and the effective values derived from
// them); variables matched by the exact bytes of their names (two names that
// differ only in letter case are two variables, a renamed variable is one
// removed and one added); the carried blocks (the header's block, the rest of
// the world data, each map block, the data after the blocks) by their decoded
// content, so that the same save compressed differently compares equal.
#include "dsave.h"
#include "robject.h"
#include "rstring.h"

#include <cstdint>
#include <vector>

enum class DiffArea { header, character, localVariables, globalVariables, carried };
enum class DiffKind { changed, added, removed, kindChanged, orderChanged };

// One side of a difference. Numbers keep their value (a variable's text
// beside it); texts are game text. A variable carries every field the file
// stores for it: its kind as stored, its integer (a text variable has one
// too) and its text.
struct DiffValue {
    bool present = false;
    bool number = false;
    int64_t value = 0;
    rString text;
    uint32_t storedKind = 0;
};

struct SaveDifference {
    DiffArea area = DiffArea::header;
    DiffKind kind = DiffKind::changed;
    // header: "title", "map", "time"; character: the human id; variables: the
    // name; carried: "header", "world", "map", "trailing".
    rString subject;
    // character: the field key ("money", "skill3", "effective.health");
    // carried "map": the block's name; otherwise empty.
    rString field;
    // character: the character's name (the newer side's when both exist).
    rString characterName;
    DiffValue before;  // in the first save
    DiffValue after;   // in the second save
};

// The same value, and the same difference in every part: a comparison made
// again that finds what it found before.
bool operator==(const DiffValue& a, const DiffValue& b);
bool operator==(const SaveDifference& a, const SaveDifference& b);

struct CompareOptions {
    // Also compare the order in which each list's records lie in the file
    // (the model keeps them sorted by name; a resaved file stores them so).
    bool includeOrder = false;
};

// The index of the character of the human with this id, or -1 when the save
// has no such human or the human no character.
int characterIndexOfHuman(const dSave& save, const rString& humanId);

// The model parts: header fields, characters, both variable lists (in the
// order of the areas). Cheap; reads no file.
std::vector<SaveDifference> compareModels(const dSave& first, const dSave& second);

// The carried blocks. Reads the decoded data of both models and the files
// they were loaded from; false (with the reason in why) when one cannot be
// read.
bool compareCarriedBlocks(dSave& first, dSave& second, std::vector<SaveDifference>& out, rObject& why);

// The order of the records of both lists in the files as read.
bool compareListOrder(dSave& first, dSave& second, std::vector<SaveDifference>& out, rObject& why);

// Everything above.
bool compareSaves(dSave& first, dSave& second, const CompareOptions& options, std::vector<SaveDifference>& out,
                  rObject& why);

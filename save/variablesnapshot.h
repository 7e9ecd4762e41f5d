#pragma once
// VariableSnapshot: what a variable list held at one moment (after a load or
// a save), so that the variables changed since can be told apart: added,
// renamed (the new name is new), retyped or given another value. Names match
// by their exact bytes, as the list itself tells names apart.
#include "dvar.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class VariableSnapshot {
public:
    VariableSnapshot() = default;
    explicit VariableSnapshot(const dVarList& list);

    // var differs from the variable of its name at the time of the
    // snapshot, or there was none.
    bool isChanged(const dVar& var) const;
    bool isEmpty() const { return entries_.empty(); }

private:
    struct Entry {
        uint32_t kind;
        int32_t value;
        std::string text;
    };
    std::unordered_map<std::string, Entry> entries_;
};

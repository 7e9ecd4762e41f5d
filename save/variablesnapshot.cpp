/*
 * Records each variable's kind, value and value text under its name's bytes; isChanged then
 * compares a later variable with that record, and an unrecorded name counts as changed.
 */
#include "variablesnapshot.h"

namespace {
std::string bytesOf(const rString& text)
{
    return std::string(text.c_str(), text.length());
}
}  // namespace

VariableSnapshot::VariableSnapshot(const dVarList& list)
{
    entries_.reserve(list.count());
    for (uint32_t i = 0; i < list.count(); ++i) {
        const dVar& var = *list.at(i);
        // emplace keeps the first entry when two variables share a name, so a later duplicate is
        // not recorded.
        entries_.emplace(bytesOf(var.name), Entry{var.kind, var.value, bytesOf(var.valueText)});
    }
}

bool VariableSnapshot::isChanged(const dVar& var) const
{
    const auto found = entries_.find(bytesOf(var.name));
    if (found == entries_.end())
        return true;
    const Entry& was = found->second;
    return was.kind != var.kind || was.value != var.value || was.text != bytesOf(var.valueText);
}

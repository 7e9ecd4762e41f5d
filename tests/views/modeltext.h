#pragma once
// The decoded content of a save model as text, line by line: what the
// editor can change and what it must keep (header, characters with every
// field, both variable lists). Two models with the same text hold the same
// save for the editor, whatever the compressed bytes look like.
#include "characterfields.h"
#include "dsave.h"

#include <string>

inline std::string modelText(const dSave& save)
{
    std::string out = "header " + std::to_string(save.headerWord) + " " + save.headerText.c_str() + " map "
        + save.mapName.c_str() + "\n";
    for (uint16_t part : save.savedAt)
        out += std::to_string(part) + " ";
    out += "\n";
    for (uint32_t i = 0; i < save.humanCount(); ++i)
        out += std::string("human ") + save.humanId(i).c_str() + "\n";
    for (uint32_t i = 0; i < save.characterCount(); ++i) {
        const dPers& pers = *save.character(i);
        out += std::string("character ") + pers.name.c_str();
        for (int field = 0; field < cfCount; ++field)
            out += std::string(" ") + characterFieldKey(field) + "=" + std::to_string(characterFieldValue(pers, field));
        for (uint8_t mark : pers.skillMarks)
            out += " mark=" + std::to_string(mark);
        out += "\n";
    }
    for (const dVarList* list : {&save.globalVars, &save.localVars}) {
        out += list == &save.globalVars ? "globals\n" : "locals\n";
        for (uint32_t i = 0; i < list->count(); ++i) {
            const dVar& var = *list->at(i);
            out += std::string(var.name.c_str()) + "|" + std::to_string(var.kind) + "|" + std::to_string(var.value)
                + "|" + var.valueText.c_str() + "\n";
        }
    }
    return out;
}

#pragma once
// The known locations of the city pages: each location token's button and
// its cell on the city form it sits on. Which form that is comes from the
// save layer's district table (citydistricts.h), the one the tool checks its
// edits against. Cells are in dialog units of the original forms; their
// corners fall on a grid of 65 units, which the pages turn into rows and
// columns.
#include <cstdint>

struct LocationCell {
    const char* token;        // exact, case-sensitive
    uint32_t buttonId;        // 1208 + table index
    const char* placeholder;  // the label the form was drawn with
    int x, y, w, h;

    // The city key whose page shows the button.
    const char* form() const;

    int column() const;
    int row() const;
};

// Every form is this many cells wide and high.
inline constexpr int kFormCells = 5;

// The location of a token, or null when the table does not know it.
const LocationCell* findLocation(const char* token);
// The form of a city key (compared without regard to case), or null when no
// form has that name.
const char* findCityForm(const char* cityKey);
// Number of table entries; the entry at index i has button id 1208 + i.
uint32_t locationCount();
const LocationCell& locationAt(uint32_t index);

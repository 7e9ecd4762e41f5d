#pragma once
// Which districts a city page shows: the page of a city exists only for the
// cities that have a form, and shows a button for each token of the city's
// settings entry that the district table places on that form (a token listed
// twice once). The command-line tool offers exactly these districts, so that
// it never writes a "global_disabled_*" variable that no page reads.
#include "rinifile.h"
#include "rstring.h"

#include <vector>

// The form a district token's button sits on ("NORCITY" ...), or null when no
// city page has such a district. Tokens are compared exactly.
const char* cityFormOfDistrict(const char* token);
// The form of a city key, compared without regard to case; null for a city
// without a page.
const char* pageFormOfCity(const char* cityKey);

// The tokens of a city's settings entry that its page shows, in entry order.
std::vector<rString> districtsShownOnCityPage(const rIniEntry& city);

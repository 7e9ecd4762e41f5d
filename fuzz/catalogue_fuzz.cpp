// The meaning of a settings file with arbitrary content: the game catalogue
// built from it, its cities and districts as the city pages and the location
// rules read them, and a save loaded with it (the humans' names find the
// characters).
#include "citydistricts.h"
#include "dsave.h"
#include "fuzzinput.h"
#include "fuzzsave.h"
#include "gamecatalogue.h"
#include "locationrules.h"
#include "rinifile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzSampleSavePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rString path = inputFile(data, size, "ini");
    if (path.isEmpty())
        return 0;
    const GameCatalogue catalogue = GameCatalogue::fromFile(path);
    (void)catalogue.humanName("hero");
    (void)catalogue.locationName("NORCITY");
    if (const rIniSection* cities = catalogue.cities()) {
        for (uint32_t i = 0; i < cities->count(); ++i) {
            const auto* city = static_cast<const rIniEntry*>(cities->at(i));
            (void)pageFormOfCity(city->c_str());
            for (const rString& token : districtsShownOnCityPage(*city)) {
                (void)cityFormOfDistrict(token.c_str());
                (void)locationVariableName(city->c_str(), token.c_str());
            }
            (void)splitCityTokens(city->value.c_str());
        }
    }
    rDosStream file;
    if (!file.open(fuzzSampleSavePath(), omReadOnly))
        return 0;
    dSave save(fuzzSampleSavePath(), 0);
    if (save.Load(file, catalogue)) {
        rString text;
        save.Describe(text, true, catalogue);
    }
    return 0;
}

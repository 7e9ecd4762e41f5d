// What the generator knows about the game's world: the humans and locations
// named in the shipped settings file VeskSaveEditor.ini, the cities with their
// location tokens, and the map names used for sample saves. Texts are UTF-8 here;
// the generator converts them to Windows-1251 where it writes them.
#pragma once

#include <string>
#include <vector>

namespace samplegen {

struct Human {
    std::string id;    // ASCII identifier stored in a save's human list
    std::string name;  // character name (UTF-8), section "humans"
};

struct LocationToken {
    std::string token;  // ASCII, part of "global_disabled_<CITY>_<token>"
    std::string city;   // city key, also the name of the city's page form
    std::string label;  // placeholder display name (UTF-8), section "locations"
};

struct City {
    std::string key;   // section "cities"
    std::string name;  // display name (UTF-8), section "locations"
};

struct MapInfo {
    std::string mapName;      // as stored in a save (ASCII)
    std::string locationKey;  // derived from the map name
    std::string displayName;  // UTF-8, section "locations"
};

// Section "humans" of the settings file, in file order.
const std::vector<Human>& knownHumans();
// The 34 location tokens in the order of the locations table.
const std::vector<LocationToken>& locationTokens();
// ARYANTOWN, CANNIBALS, HIGHLAND, ISLELAB, NORCITY, PRODZONE, SHIPCAVE.
const std::vector<City>& cities();
// Map names of the sample saves; their location keys are in section "locations".
const std::vector<MapInfo>& demoMaps();

// The tokens of one city in table order.
std::vector<std::string> cityTokens(const std::string& cityKey);
// "global_disabled_<CITY>_<token>".
std::string locationVariableName(const std::string& cityKey, const std::string& token);
// The two global restrictions.
inline const char* const kGlobalMapVariable = "global_disabled_global_map";
inline const char* const kMapMovementVariable = "global_disabled_map_movement";

// The location key of a map name: leading '_' skipped, then the first word and
// the '_' after it; the extension after the last '.' (behind the last '\')
// removed. A name without '_' after its first word gives the empty key.
std::string locationKey(const std::string& mapName);

// The character name (UTF-8) of a known human, empty when the id is unknown.
std::string humanName(const std::string& id);

}  // namespace samplegen

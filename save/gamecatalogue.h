#pragma once
// What the programs know of the game beyond its saves, read once from the
// settings file: the character name of each human identifier (the reader
// finds a party member's record by it), the display names of locations and
// of map keys, and the cities of the city pages with their district tokens.
// A value: a program reads it at start and hands it to loading, describing,
// the pages and the tool's commands; nothing below the programs keeps one of
// its own.
#include "rinifile.h"
#include "rstring.h"

#include <memory>

class GameCatalogue {
public:
    // Knows no human, no location and no city.
    GameCatalogue();
    // The contents of a settings file already read (taken over).
    explicit GameCatalogue(std::unique_ptr<rIniFile> settings);
    // Reads the settings file at path; a file that cannot be opened gives a
    // catalogue that knows nothing.
    static GameCatalogue fromFile(const rString& path);

    // The character name of a human identifier; empty when the settings name
    // none (such a human's record cannot be found).
    const rString& humanName(const char* humanId) const;
    // The display name of a location token, a city key or a map's location
    // key; empty when unknown.
    const rString& locationName(const char* key) const;
    // The cities of the city pages, in the file's order: each entry's key is
    // the city, its value the district tokens. Null when the file has none.
    const rIniSection* cities() const;
    // The settings file the catalogue was read from.
    const rIniFile& settings() const { return *settings_; }

private:
    // Shared, so that copies are cheap: the contents never change once read.
    std::shared_ptr<const rIniFile> settings_;
};

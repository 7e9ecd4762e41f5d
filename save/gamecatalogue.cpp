/*
 * Answers name lookups from a shared, read-only settings file, with an empty one standing in when
 * none was given.
 */
#include "gamecatalogue.h"

namespace {
const rString& none()
{
    // A static empty string, so the reference returned for an unknown key stays valid after the
    // call.
    static const rString empty;
    return empty;
}
}  // namespace

GameCatalogue::GameCatalogue() : settings_(std::make_shared<const rIniFile>()) {}

GameCatalogue::GameCatalogue(std::unique_ptr<rIniFile> settings)
    : settings_(settings ? std::shared_ptr<const rIniFile>(std::move(settings)) : std::make_shared<const rIniFile>())
{
}

GameCatalogue GameCatalogue::fromFile(const rString& path)
{
    return GameCatalogue(std::make_unique<rIniFile>(path));
}

const rString& GameCatalogue::humanName(const char* humanId) const
{
    return settings_->getValue("humans", humanId, none());
}

const rString& GameCatalogue::locationName(const char* key) const
{
    return settings_->getValue("locations", key, none());
}

const rIniSection* GameCatalogue::cities() const
{
    return settings_->findSection("cities");
}

/*
 * Maps district tokens to the city form whose page holds their buttons, and city keys to those
 * forms, through two fixed tables searched linearly. districtsShownOnCityPage combines the two
 * lookups. It finds the form of the city, then keeps each token of the entry's value that the
 * district table places on that same form, in entry order, each token only once.
 */
#include "citydistricts.h"

#include "locationrules.h"

#include <algorithm>
#include <cstring>

namespace {
struct District {
    const char* token;
    const char* form;
};

// The districts of the city forms, as the city pages lay out their buttons.
const District kDistricts[] = {
    {"fact_bck_1", "PRODZONE"},     {"fact_bck_2", "PRODZONE"}, {"fact_ent", "PRODZONE"},   {"entry", "PRODZONE"},
    {"dep_ammo", "PRODZONE"},       {"powerst", "PRODZONE"},    {"farm_mine", "PRODZONE"},  {"whharbor", "NORCITY"},
    {"whitecenter", "NORCITY"},     {"packhou", "NORCITY"},     {"rubbish", "NORCITY"},     {"sod_nor", "NORCITY"},
    {"sod_sou", "NORCITY"},         {"ycenter", "NORCITY"},     {"ungan", "NORCITY"},       {"yharbor", "NORCITY"},
    {"ynorth", "NORCITY"},          {"blnorth", "NORCITY"},     {"bldance", "NORCITY"},     {"mar_car", "NORCITY"},
    {"aryannor", "ARYANTOWN"},      {"aryancent", "ARYANTOWN"}, {"aryanwest", "ARYANTOWN"}, {"aryandock", "ARYANTOWN"},
    {"aryanprodzone", "ARYANTOWN"}, {"aryaneast", "ARYANTOWN"}, {"can_entr", "CANNIBALS"},  {"can_vill", "CANNIBALS"},
    {"consgrou", "SHIPCAVE"},       {"maze", "SHIPCAVE"},       {"gprs", "ISLELAB"},        {"isle", "ISLELAB"},
    {"highentr", "HIGHLAND"},       {"kishlak", "HIGHLAND"},
};

// pageFormOfCity returns the spelling in this table, so a key of "norcity" yields "NORCITY".
const char* const kForms[] = {"ARYANTOWN", "CANNIBALS", "HIGHLAND", "ISLELAB", "NORCITY", "PRODZONE", "SHIPCAVE"};
}  // namespace

const char* cityFormOfDistrict(const char* token)
{
    // The comparison is exact and case-sensitive, and the first match wins.
    for (const District& d : kDistricts)
        if (std::strcmp(d.token, token) == 0)
            return d.form;
    return nullptr;
}

const char* pageFormOfCity(const char* cityKey)
{
    for (const char* form : kForms)
        if (rString(form).compareNoCase(cityKey) == 0)
            return form;
    return nullptr;
}

std::vector<rString> districtsShownOnCityPage(const rIniEntry& city)
{
    std::vector<rString> shown;
    // The form is looked up from the entry's own text, while the tokens come from its value.
    const char* form = pageFormOfCity(city.c_str());
    if (!form)
        return shown;
    for (const rString& token : splitCityTokens(city.value.c_str())) {
        // Tokens whose buttons sit on another form are dropped: in the NORCITY entry, "aryannor"
        // is skipped because its form is ARYANTOWN.
        const char* districtForm = cityFormOfDistrict(token.c_str());
        if (!districtForm || rString(districtForm).compareNoCase(form) != 0)
            continue;
        // A repeated token keeps only its first position.
        if (std::find(shown.begin(), shown.end(), token) == shown.end())
            shown.push_back(token);
    }
    return shown;
}

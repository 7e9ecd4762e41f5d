/*
 * Holds the generator's fixed world tables as function-local statics. Each table is built on its
 * first call and returned by reference, so all callers share one copy for the rest of the run. The
 * lookup helpers scan these tables linearly: cityTokens filters the location table by city key and
 * humanName maps an id to its name. locationVariableName and locationKey build names from plain
 * strings without consulting any table.
 */
#include "samplegen/gamedata.h"

namespace samplegen {

const std::vector<Human>& knownHumans()
{
    // Order is kept as listed, and humanName returns the first entry whose id matches.
    static const std::vector<Human> humans = {
        {"hero", "Артём"},     {"pers_lisa", "Лиса"},        {"pers_boris", "Борис"},
        {"pers_yozh", "Ёжик"}, {"pers_doc", "Доктор Шмидт"}, {"pers_zhenya", "Женя"},
    };
    return humans;
}

const std::vector<LocationToken>& locationTokens()
{
    // Tokens are grouped by city, and cityTokens returns them in this order. Some labels repeat
    // across cities, so a label alone does not identify a token.
    static const std::vector<LocationToken> tokens = {
        {"fact_bck_1", "PRODZONE", "Оружейный завод, север"},
        {"fact_bck_2", "PRODZONE", "Оружейный завод, юг"},
        {"fact_ent", "PRODZONE", "Оружейный завод, вход"},
        {"entry", "PRODZONE", "Главный вход"},
        {"dep_ammo", "PRODZONE", "Патронный завод"},
        {"powerst", "PRODZONE", "Электростанция"},
        {"farm_mine", "PRODZONE", "Угольный карьер, вход"},
        {"whharbor", "NORCITY", "Белый район, пристань"},
        {"whitecenter", "NORCITY", "Белый район, центр"},
        {"packhou", "NORCITY", "Пакгауз"},
        {"rubbish", "NORCITY", "Помойка"},
        {"sod_nor", "NORCITY", "Улица Грез, север"},
        {"sod_sou", "NORCITY", "Улица Грез, юг"},
        {"ycenter", "NORCITY", "Желтый район, центр"},
        {"ungan", "NORCITY", "Дом унгана"},
        {"yharbor", "NORCITY", "Желтый район, пристань"},
        {"ynorth", "NORCITY", "Желтый район, север"},
        {"blnorth", "NORCITY", "Черный район, север"},
        {"bldance", "NORCITY", "Черный район, танцпол"},
        {"mar_car", "NORCITY", "Рынок"},
        {"aryannor", "ARYANTOWN", "Северный район"},
        {"aryancent", "ARYANTOWN", "Центральный район"},
        {"aryanwest", "ARYANTOWN", "Западный район"},
        {"aryandock", "ARYANTOWN", "Доки"},
        {"aryanprodzone", "ARYANTOWN", "Промзона"},
        {"aryaneast", "ARYANTOWN", "Восточный район"},
        {"can_entr", "CANNIBALS", "Главный вход"},
        {"can_vill", "CANNIBALS", "Центр"},
        {"consgrou", "SHIPCAVE", "Сборочный цех"},
        {"maze", "SHIPCAVE", "Лабиринт"},
        {"gprs", "ISLELAB", "Геотермальная электростанция"},
        {"isle", "ISLELAB", "Доки"},
        {"highentr", "HIGHLAND", "Главный вход"},
        {"kishlak", "HIGHLAND", "Центр"},
    };
    return tokens;
}

const std::vector<City>& cities()
{
    static const std::vector<City> list = {
        {"ARYANTOWN", "Арийск"},
        {"CANNIBALS", "Деревня людоедов"},
        {"HIGHLAND", "Нагорье"},
        {"ISLELAB", "Остров-лаборатория"},
        {"NORCITY", "Норд-Сити"},
        {"PRODZONE", "Промзона"},
        {"SHIPCAVE", "Корабельная пещера"},
    };
    return list;
}

// Each locationKey here equals locationKey(mapName). For example, "_lev_dump.lvl" gives "dump" and
// "lev_old_depot.lvl" gives "old_depot".
const std::vector<MapInfo>& demoMaps()
{
    // Keys that are location tokens show the token's name; the others have
    // names of their own in section "locations".
    static const std::vector<MapInfo> maps = {
        {"lev_aryaneast.lvl", "aryaneast", "Восточный район"},
        {"lev_aryancent.lvl", "aryancent", "Центральный район"},
        {"lev_whharbor.lvl", "whharbor", "Белый район, пристань"},
        {"lev_kishlak.lvl", "kishlak", "Центр"},
        {"lev_swamp.lvl", "swamp", "Гнилые болота"},
        {"lev_bunker.lvl", "bunker", "Старый бункер"},
        {"lev_globalmap.lvl", "globalmap", "Глобальная карта"},
        {"lev_wasteland.lvl", "wasteland", "Пустошь"},
        {"_lev_dump.lvl", "dump", "Свалка"},
        {"lev_old_depot.lvl", "old_depot", "Старое депо"},
    };
    return maps;
}

// An unknown city key gives an empty vector.
std::vector<std::string> cityTokens(const std::string& cityKey)
{
    std::vector<std::string> out;
    for (const LocationToken& t : locationTokens())
        if (t.city == cityKey)
            out.push_back(t.token);
    return out;
}

std::string locationVariableName(const std::string& cityKey, const std::string& token)
{
    // The token is not checked against the city, e.g. ("NORCITY", "packhou") gives
    // "global_disabled_NORCITY_packhou".
    return "global_disabled_" + cityKey + "_" + token;
}

std::string locationKey(const std::string& mapName)
{
    // Leading underscores are skipped first, so in "_lev_dump.lvl" the first word is "lev" and not
    // an empty one.
    size_t i = 0;
    while (i < mapName.size() && mapName[i] == '_')
        ++i;
    size_t us = mapName.find('_', i);
    // A name like "globalmap" has no '_' after its first word and yields the empty key, while
    // "lev_globalmap.lvl" yields "globalmap".
    if (us == std::string::npos)
        return {};
    std::string key = mapName.substr(us + 1);
    size_t dot = key.rfind('.');
    size_t slash = key.rfind('\\');
    // The extension is cut only when the last '.' lies after the last backslash. In "lev_a.b\c"
    // the key stays "a.b\c", because the dot comes before the slash. Forward slashes are not
    // considered.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        key.erase(dot);
    return key;
}

std::string humanName(const std::string& id)
{
    // An unknown id and a known id with an empty name both give an empty result.
    for (const Human& h : knownHumans())
        if (h.id == id)
            return h.name;
    return {};
}

}  // namespace samplegen

/*
 * Holds the fixed table of locations, each with a token, a button id, a placeholder label and a
 * rectangle in dialog units, and answers lookups into it. A rectangle's corner becomes a grid
 * column and row by rounding to the 65-unit grid. The city form a cell belongs to is asked of the
 * district table by token.
 */
#include "locationtable.h"

#include "citydistricts.h"

#include <cstring>

namespace {
const LocationCell kLocations[] = {
    {"fact_bck_1", 1208, "Оружейный завод, север", 7, 7, 65, 65},
    {"fact_bck_2", 1209, "Оружейный завод, юг", 7, 72, 65, 65},
    {"fact_ent", 1210, "Оружейный завод, вход", 7, 137, 65, 65},
    {"entry", 1211, "Главный вход", 7, 202, 65, 65},
    {"dep_ammo", 1212, "Патронный завод", 72, 202, 65, 65},
    {"powerst", 1213, "Электростанция", 72, 137, 65, 65},
    {"farm_mine", 1214, "Угольный карьер, вход", 137, 202, 65, 65},
    {"whharbor", 1215, "Белый район, пристань", 203, 202, 66, 65},
    {"whitecenter", 1216, "Белый район, центр", 203, 137, 66, 65},
    {"packhou", 1217, "Пакгауз", 203, 72, 66, 65},
    {"rubbish", 1218, "Помойка", 269, 72, 66, 65},
    {"sod_nor", 1219, "Улица Грез, север", 269, 137, 66, 65},
    {"sod_sou", 1220, "Улица Грез, юг", 269, 202, 66, 65},
    {"ycenter", 1221, "Желтый район, центр", 7, 72, 65, 65},
    {"ungan", 1222, "Дом унгана", 7, 137, 65, 65},
    {"yharbor", 1223, "Желтый район, пристань", 72, 7, 65, 65},
    {"ynorth", 1224, "Желтый район, север", 72, 72, 65, 65},
    {"blnorth", 1225, "Желтый район, центр", 72, 137, 65, 65},
    {"bldance", 1226, "Черный район, танцпол", 72, 202, 65, 65},
    {"mar_car", 1227, "Рынок", 203, 267, 66, 65},
    {"aryannor", 1228, "Северный район", 72, 7, 65, 65},
    {"aryancent", 1229, "Центральный район", 72, 72, 65, 65},
    {"aryanwest", 1230, "Западный район", 7, 72, 65, 65},
    {"aryandock", 1231, "Доки", 72, 202, 65, 65},
    {"aryanprodzone", 1232, "Промзона", 137, 202, 65, 65},
    {"aryaneast", 1233, "Восточный район", 137, 72, 65, 65},
    {"can_entr", 1234, "Главный вход", 72, 72, 65, 65},
    {"can_vill", 1235, "Центр", 137, 72, 65, 65},
    {"consgrou", 1236, "Сборочный цех", 72, 72, 65, 65},
    {"maze", 1237, "Лабиринт", 137, 72, 65, 65},
    {"gprs", 1238, "Геотермальная электростанция", 72, 72, 65, 65},
    {"isle", 1239, "Доки", 137, 72, 65, 65},
    {"highentr", 1240, "Главный вход", 72, 7, 65, 65},
    {"kishlak", 1241, "Центр", 72, 72, 65, 65},
};

// Cells start 7 units in and are 65 (some 66) units apart.
int gridIndex(int units)
{
    // Adding 32, about half a step, rounds to the nearest cell, so the 66-unit spacing still lands
    // right: 7 gives 32/65 = 0, 72 gives 97/65 = 1, 203 gives 228/65 = 3, 269 gives 294/65 = 4.
    return (units - 7 + 32) / 65;
}
}  // namespace

const char* LocationCell::form() const
{
    // The table keeps no form of its own; the district table is asked by token on each call.
    return cityFormOfDistrict(token);
}

int LocationCell::column() const
{
    return gridIndex(x);
}

int LocationCell::row() const
{
    return gridIndex(y);
}

const LocationCell* findLocation(const char* token)
{
    // A linear scan with an exact strcmp; the first entry with the token wins, so a token always
    // yields the same cell.
    for (const LocationCell& cell : kLocations)
        if (std::strcmp(cell.token, token) == 0)
            return &cell;
    return nullptr;
}

const char* findCityForm(const char* cityKey)
{
    return pageFormOfCity(cityKey);
}

uint32_t locationCount()
{
    return sizeof kLocations / sizeof kLocations[0];
}

const LocationCell& locationAt(uint32_t index)
{
    // index must be below locationCount(); it is not checked here.
    return kLocations[index];
}

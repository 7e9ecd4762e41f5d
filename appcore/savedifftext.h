#pragma once
// Differences between two saves in words and as JSON, the same for the
// command-line tool and the editor's compare window.
#include "savecompare.h"

#include <QJsonObject>
#include <QString>

// The place a difference names: "global.q_bridge_stage", "Артём.money",
// "header.title", "map lev_town.lvl".
QString differencePlace(const SaveDifference& difference);
// A value as shown: a number as it is, a text in quotes.
QString differenceValue(const DiffValue& value);
// One readable line: "global.q_bridge_stage: 2 → 3", "+ local.l_chest_29 = 12".
QString differenceLine(const SaveDifference& difference);
// The JSON object of one difference (the schema is in the README).
QJsonObject differenceJson(const SaveDifference& difference);
// "header", "character", "local", "global", "carried".
QString differenceAreaKey(DiffArea area);

#pragma once
// Texts of the program's string table as Qt shows them.
#include <QString>

#include <cstdint>

class rObject;

// The whole text of a string id (empty when the table has none).
QString appString(uint32_t id);
// A command's status-bar prompt and its tooltip: the two halves of its
// string ("prompt\ntooltip").
QString commandPrompt(uint32_t id);
QString commandTooltip(uint32_t id);

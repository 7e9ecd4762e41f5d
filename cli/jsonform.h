#pragma once
// What every JSON output of vesk-save shares: the version of its form, the
// machine word for a recorded error, and a variable as the outputs show it.
// The forms are described by the schema files in docs/schema/.
#include "dsave.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace cli {

// The version of the JSON forms, the "format" member of every output. The
// forms before it had none (version 1): plain arrays for where, list and
// vars, and a variable's kind as a number.
constexpr int kJsonFormat = 2;

// An output object with its "format" member.
QJsonObject jsonOutput(std::initializer_list<std::pair<QString, QJsonValue>> members);

// Puts a path into object under key, readable (U+FFFD for each byte that is
// not UTF-8); a name that is not UTF-8 also gets key + "Bytes": its exact
// bytes in base64, so that a script can reach the very file.
void insertPath(QJsonObject& object, const QString& key, const QString& path);

// The machine word for a recorded error code ("notASave", "linkLoop" ...),
// the same in every language; "other" for a code without one of its own.
QString errorKey(uint32_t code);

// A variable: name, type ("number" or "string"), storedKind (the number the
// save keeps: 0 number, any other a string), value (the stored integer) and text.
QJsonObject variableJson(const dVar& var);

}  // namespace cli

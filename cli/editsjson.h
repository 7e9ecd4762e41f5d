#pragma once
// What an edits file must not hold although Qt's JSON parser takes it: a
// string with U+0000 (the game's text would be cut there), a lone UTF-16
// surrogate (no character at all), or a member named twice in one object
// (the parser keeps one silently). Looked for in the file's bytes, which the
// parser has already found to be JSON.
#include <QByteArray>
#include <QString>

#include <optional>

namespace cli {

struct EditsTextFault {
    enum Kind { nulCharacter, loneSurrogate, duplicateMember };
    Kind kind = nulCharacter;
    qsizetype edit = -1;  // the element of the top-level array it lies in
    QString member;       // the member of that edit (the name itself for a duplicate)
    QString escape;       // loneSurrogate: the escape as written ("\ud800")
};

// The first fault in document order, or nothing. json must be valid JSON.
std::optional<EditsTextFault> findEditsTextFault(const QByteArray& json);

}  // namespace cli

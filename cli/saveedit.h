#pragma once
// One edit of a save as the editing commands and `apply` share it: built from
// named arguments (the single commands name their positional arguments, apply
// takes the members of a JSON object), checked in form before the save is
// read, then applied to the model with the rules of the editor's pages.
#include "dsave.h"
#include "gamecatalogue.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct SaveEdit {
    enum Op { set, create, rename, retype, remove, character, location, restriction };

    Op op = set;
    QString list;                    // "global" or "local"
    QString name;                    // the variable (set, create, rename, retype, delete)
    QString value;                   // set, create, character
    QString newName;                 // rename
    dVar::Kind kind = dVar::string;  // create, retype
    QString characterName;           // a character's name or its human id
    QString field;                   // a character field ("money", "skill3" ...)
    int fieldIndex = -1;             // character: the field in the shared character table
    uint32_t number = 0;             // character: the value, checked
    QString city, district;          // location: as written in the settings file
    bool on = false;                 // location open / restriction allowed
    const char* restrictionVariable = nullptr;

    // Game text of the arguments (Windows-1251).
    rString nameBytes, valueBytes, newNameBytes, characterBytes;
    rString locationVariable;  // location: "global_disabled_<CITY>_<TOKEN>"
};

// The name of an op as apply writes it ("set" ... "restriction"), and back.
const char* opName(SaveEdit::Op op);
std::optional<SaveEdit::Op> opNamed(const QString& name);
// The argument names an op takes; optional ones marked with a trailing '?'.
QStringList opArguments(SaveEdit::Op op);

// Why an edit cannot even be tried: the form of an argument is wrong (a usage
// fault on the command line) or it names what does not exist (a refusal).
struct EditFault {
    bool usage = false;
    QString message;
};

// Builds an edit from its op and arguments: checks the enumerated words, the
// character field and value, the city and district (against the catalogue's
// cities), and converts text to Windows-1251. Nothing when the edit is
// malformed; fault says why.
std::optional<SaveEdit> makeEdit(SaveEdit::Op op, const QMap<QString, QString>& arguments,
                                 const GameCatalogue& catalogue, EditFault& fault);

enum class EditStatus { changed, unchanged, refused };

struct EditResult {
    EditStatus status = EditStatus::unchanged;
    QString text;  // refused: the reason; otherwise what the edit changed, in one line
};

// Applies one edit to the model with the rules of the editor's pages. A
// refused edit changes nothing. The catalogue names the humans' characters.
EditResult applyEdit(dSave& save, const SaveEdit& edit, const GameCatalogue& catalogue);

// The character of a save named by its name (letter case aside, as the
// reader matches names) or by its human id; null when there is none.
dPers* findCharacter(const dSave& save, const rString& nameOrId, const GameCatalogue& catalogue);
// The human id of each character, in character order (empty when unknown).
QStringList characterIds(const dSave& save, const GameCatalogue& catalogue);

}  // namespace cli

// pers SAVE CHARACTER FIELD VALUE: one field of a character, entered as the
// character sheet takes it: an unsigned 32-bit decimal number (traits and
// abilities 0 or 1). The character is named by its name as the reader matches
// names (letter case aside, Cyrillic included) or by its human id.
#include "commands.h"
#include "editrunner.h"

namespace cli {

int persCommand(Request& request)
{
    const QStringList& a = request.args;
    return runSingleEdit(request, SaveEdit::character, {{"character", a[1]}, {"field", a[2]}, {"value", a[3]}});
}

}  // namespace cli

// location SAVE CITY DISTRICT open|closed: stores the state of one district as a
// city page's store does, in "global_disabled_<CITY>_<DISTRICT>" (0 open,
// 1 closed; added when the save has none). Only the districts the city's page
// shows are taken (the city a key of the settings file's section "cities",
// the district one of its tokens that the page has a button for), so that a
// typing error cannot plant a variable that no page reads.
#include "commands.h"
#include "editrunner.h"

namespace cli {

int locationCommand(Request& request)
{
    const QStringList& a = request.args;
    return runSingleEdit(request, SaveEdit::location, {{"city", a[1]}, {"district", a[2]}, {"state", a[3]}});
}

}  // namespace cli

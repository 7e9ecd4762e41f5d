#pragma once
// Runs a list of edits on one save: reads it (under the folder's lock the
// caller took), applies the edits in order, all or nothing, and writes it once
// through the save procedure. The single editing commands run a list of one.
#include "clisupport.h"
#include "saveedit.h"

#include <vector>

namespace cli {

// How a refused edit is named on stderr: a single command shows the reason
// alone, apply the edit's index and op before it.
enum class EditNaming { alone, indexed };

int runEdits(Request& request, const std::vector<SaveEdit>& edits, EditNaming naming);

// Builds one edit from a command's arguments and runs it; a malformed edit is
// a usage error or a refusal before the save is read.
int runSingleEdit(Request& request, SaveEdit::Op op, const QMap<QString, QString>& arguments);

}  // namespace cli

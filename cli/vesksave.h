#pragma once
// The command line of vesk-save: parses the arguments, loads the settings
// file and runs one command. The program's main() and the tests call it.
#include <QStringList>
#include <QTextStream>

namespace cli {

// arguments[0] is the program name. What the command prints for its result
// reaches out only when it succeeds; complaints go to err. Returns the exit
// status: 0 success, 1 failure or refused edit, 2 usage error.
int runVeskSave(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The text of --help (without the line naming the settings file found).
QString helpText();
// The text of --version: "vesk-save <version>".
QString versionText();

}  // namespace cli

#pragma once
// The command line of vesk-save: parses the arguments, loads the settings
// file and runs one command. The program's main() and the tests call it.
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace cli {

// arguments[0] is the program name. What the command prints for its result
// reaches out only when it succeeds; complaints go to err. Returns the exit
// status: 0 success, 1 failure or refused edit, 2 usage error.
int runVeskSave(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The text of --help (without the line naming the settings file found).
QString helpText();
// The text of --version: "vesk-save <version>".
QString versionText();

// The commands, in the order --help lists them.
QStringList commandNames();

// One option the tool accepts: its names (the long one last), the name of
// its value (empty when it takes none), the commands it is for and the words
// its value can be (empty when the value is free).
struct OptionUse {
    QStringList names;
    QString valueName;
    QStringList commands;
    QStringList values;
};
std::vector<OptionUse> optionUses();

}  // namespace cli

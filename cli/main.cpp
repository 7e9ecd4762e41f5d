// vesk-save: the command-line tool on the editor's core. See vesksave.h and
// --help.
#include "vesksave.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::runVeskSave(QCoreApplication::arguments(), out, err);
}

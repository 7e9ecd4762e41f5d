// VeskSaveEditor: the editor's program.
#include "vesksaveeditorapp.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CVeskSaveEditorApp::setIdentity(application);

    QStringList arguments = application.arguments();
    arguments.removeFirst();
    CVeskSaveEditorApp::Options options;
    QString error;
    if (!CVeskSaveEditorApp::parseCommandLine(arguments, options, error)) {
        std::fprintf(stderr, "VeskSaveEditor: %s\n"
                             "usage: VeskSaveEditor [--save-folder DIR] [--settings FILE] [SAVE]\n",
                     qPrintable(error));
        return 2;
    }

    CVeskSaveEditorApp editor;
    if (!editor.InitInstance(options)) {
        std::fprintf(stderr, "VeskSaveEditor: cannot read the settings file %s\n", qPrintable(options.settingsFile));
        return 1;
    }
    return application.exec();
}

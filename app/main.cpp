// VeskSaveEditor: the editor's program.
#include "messagebox.h"
#include "vesksaveeditorapp.h"

#include "language.h"
#include "pathtext.h"
#include "stringtable.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    installStringTable();
    // The command line is read under a QCoreApplication, so that --help,
    // --version and usage errors need no display and yet speak the chosen
    // language.
    CVeskSaveEditorApp::Options options;
    {
        QCoreApplication core(argc, argv);
        // As the system gave them: a save whose name is not UTF-8 still opens.
        const QStringList arguments = programArguments(argc, argv).mid(1);
        CVeskSaveEditorApp::setIdentity(core);
        QString error;
        // Read once to learn --lang, then again in that language.
        CVeskSaveEditorApp::parseCommandLine(arguments, options, error);
        applyLanguage(CVeskSaveEditorApp::startLanguage(options));
        options = {};
        if (!CVeskSaveEditorApp::parseCommandLine(arguments, options, error)) {
            std::fprintf(stderr, "VeskSaveEditor: %s\n%s", qPrintable(error),
                         qPrintable(CVeskSaveEditorApp::usageText()));
            return 2;
        }
        if (options.showHelp || options.showVersion) {
            const QString text = options.showHelp ? CVeskSaveEditorApp::helpText() : CVeskSaveEditorApp::versionText();
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return 0;
        }
    }

    QApplication application(argc, argv);
    CVeskSaveEditorApp::setIdentity(application);
    applyLanguage(CVeskSaveEditorApp::startLanguage(options));

    CVeskSaveEditorApp editor;
    if (!editor.InitInstance(options)) {
        std::fprintf(stderr, "VeskSaveEditor: %s\n", qPrintable(editor.startupError()));
        showMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("VeskSaveEditor"), editor.startupError());
        return 1;
    }
    return application.exec();
}

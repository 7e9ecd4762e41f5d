// VeskSaveEditor: the editor's program.
#include "messagebox.h"
#include "vesksaveeditorapp.h"

#include "language.h"
#include "pathtext.h"
#include "rplatform.h"
#include "stringtable.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
bool namesPlatform(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    return false;
}
}  // namespace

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

    // Under Wine, Qt's Windows font engines leave the text of line edits
    // unpainted (the numbers of the character sheet); FreeType draws it. A
    // platform of the user's own (-platform, QT_QPA_PLATFORM) wins.
    std::vector<char*> qtArguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char freeTypeFonts[] = "windows:fontengine=freetype";
    if (platform::runningUnderWine() && !namesPlatform(argc, argv)
        && platform::environment("QT_QPA_PLATFORM").empty()) {
        qtArguments.push_back(platformOption);
        qtArguments.push_back(freeTypeFonts);
    }
    int qtArgumentCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication application(qtArgumentCount, qtArguments.data());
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

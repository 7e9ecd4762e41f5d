#pragma once
// Start-up of the editor: the command line, the settings identity, the
// document, the open flow and the main window.
#include "language.h"
#include "pagefactoryset.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CMainFrame;
class CVeskDocManager;
class CVeskSaveEditorDoc;
class QCoreApplication;

class CVeskSaveEditorApp {
public:
    struct Options {
        QString savePath;                  // a save to open at once
        QString saveFolder;                // the game folder offered first, before those found
        QString settingsFile;              // instead of the VeskSaveEditor.ini that findSettingsFile() finds
        std::optional<Language> language;  // --lang: instead of the stored or the system's
        bool showHelp = false;             // --help: print helpText() and end
        bool showVersion = false;          // --version: print versionText() and end
    };

    CVeskSaveEditorApp();
    ~CVeskSaveEditorApp();

    // The settings store: organisation "Local AppWizard-Generated
    // Applications", application "VeskSaveEditor".
    static void setIdentity(QCoreApplication& application);
    // The language of this run: --lang, else the one chosen in the menu
    // before, else the system's.
    static Language startLanguage(const Options& options);
    // Reads the arguments (without the program name). False with a message
    // in error for an unknown option, an option without its value or a
    // second save path. Qt's own options (-style, -platform, -reverse ...)
    // are passed over: QApplication takes them. Needs no Q*Application.
    static bool parseCommandLine(const QStringList& commandLine, Options& options, QString& error);
    // The text of --help, ending with the settings file the editor would read.
    static QString helpText();
    // The one-line usage summary shown after a command-line error.
    static QString usageText();
    // "VeskSaveEditor <version>".
    static QString versionText();

    // Reads the settings file (the one named by the options, otherwise the
    // one findSettingsFile() finds), then creates the document, the open flow
    // and the maximized main window with empty strips and opens
    // options.savePath when given. False, with startupError() saying why,
    // when there is no settings file to read.
    bool InitInstance(const Options& options, CPageFactory factory = {});
    const QString& startupError() const { return startupError_; }

    CMainFrame* frame() const { return frame_.get(); }
    CVeskSaveEditorDoc* document() const { return document_.get(); }
    CVeskDocManager* docManager() const { return manager_.get(); }

private:
    std::unique_ptr<CVeskSaveEditorDoc> document_;
    std::unique_ptr<CVeskDocManager> manager_;
    std::unique_ptr<CMainFrame> frame_;
    QString startupError_;
};

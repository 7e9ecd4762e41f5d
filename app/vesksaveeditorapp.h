#pragma once
// Start-up of the editor: the command line, the settings identity, the
// document, the open flow and the main window.
#include "pagefactoryset.h"

#include <QString>
#include <QStringList>

#include <memory>

class CMainFrame;
class CVeskDocManager;
class CVeskSaveEditorDoc;
class QCoreApplication;

class CVeskSaveEditorApp {
public:
    struct Options {
        QString savePath;      // a save to open at once
        QString saveFolder;    // the game folder offered first, before those found
        QString settingsFile;  // instead of VeskSaveEditor.ini beside the program
    };

    CVeskSaveEditorApp();
    ~CVeskSaveEditorApp();

    // The settings store: organisation "Local AppWizard-Generated
    // Applications", application "VeskSaveEditor".
    static void setIdentity(QCoreApplication& application);
    // Reads the arguments (without the program name). False with a message
    // in error for an unknown option or a second save path.
    static bool parseCommandLine(const QStringList& arguments, Options& options, QString& error);

    // Creates the document, the open flow and the maximized main window with
    // empty strips, then opens options.savePath when given. False when the
    // settings file named by the options cannot be read.
    bool InitInstance(const Options& options, CPageFactory factory = {});

    CMainFrame* frame() const { return frame_.get(); }
    CVeskSaveEditorDoc* document() const { return document_.get(); }
    CVeskDocManager* docManager() const { return manager_.get(); }

private:
    std::unique_ptr<CVeskSaveEditorDoc> document_;
    std::unique_ptr<CVeskDocManager> manager_;
    std::unique_ptr<CMainFrame> frame_;
};

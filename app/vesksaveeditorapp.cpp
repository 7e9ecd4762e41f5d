#include "vesksaveeditorapp.h"

#include "mainframe.h"
#include "rinifile.h"
#include "gamefolderchoice.h"
#include "veskdocmanager.h"
#include "vesksaveeditordoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>

CVeskSaveEditorApp::CVeskSaveEditorApp() = default;

CVeskSaveEditorApp::~CVeskSaveEditorApp()
{
    // The frame goes first: its pages point into the document's model.
    frame_.reset();
    manager_.reset();
    document_.reset();
}

void CVeskSaveEditorApp::setIdentity(QCoreApplication& application)
{
    application.setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    application.setApplicationName(QStringLiteral("VeskSaveEditor"));
    application.setApplicationVersion(QStringLiteral("1.1"));
}

bool CVeskSaveEditorApp::parseCommandLine(const QStringList& arguments, Options& options, QString& error)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString* target = nullptr;
        if (argument == QLatin1String("--save-folder"))
            target = &options.saveFolder;
        else if (argument == QLatin1String("--settings"))
            target = &options.settingsFile;
        if (target) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(argument);
                return false;
            }
            *target = arguments.at(++i);
            continue;
        }
        if (argument.startsWith(QLatin1String("--")) && argument != QLatin1String("--")) {
            error = QStringLiteral("unknown option %1").arg(argument);
            return false;
        }
        if (argument == QLatin1String("--") && i + 1 < arguments.size())
            ++i;
        if (!options.savePath.isEmpty()) {
            error = QStringLiteral("only one save can be opened");
            return false;
        }
        options.savePath = arguments.at(i);
    }
    return true;
}

bool CVeskSaveEditorApp::InitInstance(const Options& options, CPageFactory factory)
{
    if (!options.settingsFile.isEmpty()) {
        if (!QFileInfo(options.settingsFile).isFile())
            return false;
        loadApplicationSettings(rPath(QFile::encodeName(QFileInfo(options.settingsFile).absoluteFilePath()).constData()));
    }
    // A folder given on the command line is the one the next run offers first.
    if (!options.saveFolder.isEmpty() && QFileInfo(options.saveFolder).isDir())
        rememberGameFolder(gameFolderOf(options.saveFolder));

    document_ = std::make_unique<CVeskSaveEditorDoc>();
    manager_ = std::make_unique<CVeskDocManager>(*document_, options.saveFolder);
    frame_ = std::make_unique<CMainFrame>(std::move(factory));
    frame_->attach(*document_, *manager_);
    // The full screen first, for X servers without a window manager that
    // would honour the maximized state.
    if (const QScreen* screen = frame_->screen())
        frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();

    if (!options.savePath.isEmpty())
        manager_->OpenDocumentFile(options.savePath);
    return true;
}

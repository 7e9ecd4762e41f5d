/*
 * Starts the editor. It names the application to Qt, chooses the start language and parses the
 * command line after removing Qt's own options, and it provides the usage, help and version texts.
 * InitInstance finds the settings file, builds the catalogue from it, then creates the document,
 * the manager (which keeps a reference to the document) and the frame, in that order. It shows the
 * frame and opens a save if one was given. The destructor takes them down in the reverse order.
 */
#include "vesksaveeditorapp.h"

#include "pathtext.h"
#include "rplatform.h"

#include "appidentity.h"
#include "mainframe.h"
#include "gamecatalogue.h"
#include "gamefolderchoice.h"
#include "language.h"
#include "settingslocation.h"
#include "veskdocmanager.h"
#include "vesksaveeditordoc.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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
    // QSettings() with no arguments stores under these organization and application names, as the
    // load dialog's geometry does.
    application.setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    application.setApplicationName(QStringLiteral("VeskSaveEditor"));
    application.setApplicationVersion(QLatin1String(appidentity::kVersion));
    // The Wayland app id and the window's link to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QLatin1String(appidentity::kApplicationId));
}

// The command line comes first, then the language stored earlier, then the system language.
Language CVeskSaveEditorApp::startLanguage(const Options& options)
{
    if (options.language)
        return *options.language;
    if (const std::optional<Language> stored = storedLanguage())
        return *stored;
    return systemLanguage();
}

namespace {
// Qt's own options, which QApplication takes from the command line when it
// starts (-style Fusion, -platform offscreen, -reverse ...), with one dash or
// two, a value after a blank or "=". The editor's own parser passes over them.
const char* const kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowtitle",
    "qwindowicon",
    "session",
    "style",
    "stylesheet",
    "display",
    "geometry",
    "title",
    "name",
    "font",
    "fn",
    "bgcolor",
    "bg",
    "fgcolor",
    "fg",
    "btn",
    "button",
    "visual",
    "ncols",
    "cmap",
    "im",
    "inputstyle",
    "qmljsdebugger",
    "dialogs",
};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// Removes Qt's own options and keeps everything else in order. "--" and all that follows are kept
// as they are. A lone "-" and any argument not starting with '-' are kept. Example: "-style Fusion
// a.sav" gives "a.sav"; "--style=Fusion" is dropped as one argument; "--lang en" is kept.
QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            kept << argument;
            continue;
        }
        // The name without its one or two dashes and without any "=value": "--style=Fusion" gives
        // "style".
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool hasValue = equals >= 0;
        if (hasValue)
            name.truncate(equals);
        bool qtOption = false;
        for (const char* option : kQtOptionsWithValue)
            if (name == QLatin1String(option)) {
                qtOption = true;
                // Without '=', the next argument is the value and is skipped too. When it would
                // lie past the end, the loop simply ends.
                if (!hasValue)
                    ++i;  // the value follows
            }
        for (const char* flag : kQtFlags)
            if (name == QLatin1String(flag) && !hasValue)
                qtOption = true;
        if (!qtOption)
            kept << argument;
    }
    return kept;
}
}  // namespace

bool CVeskSaveEditorApp::parseCommandLine(const QStringList& commandLine, Options& options, QString& error)
{
    const QStringList arguments = withoutQtOptions(commandLine);
    QCommandLineParser parser;
    // The descriptions are empty because helpText writes the help itself and the parser's own help
    // is not used.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption saveFolder(QStringLiteral("save-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption settings(QStringLiteral("settings"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("LANG"));
    parser.addOptions({help, version, saveFolder, settings, lang});
    parser.addPositionalArgument(QStringLiteral("SAVE"), QString());

    // The parser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("VeskSaveEditor")} + arguments)) {
        error = parser.errorText();
        return false;
    }
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    if (parser.isSet(saveFolder))
        options.saveFolder = parser.value(saveFolder);
    if (parser.isSet(settings))
        options.settingsFile = parser.value(settings);
    if (parser.isSet(lang)) {
        // An unknown code gives no language, which makes the command line fail with the codes
        // there are.
        options.language = languageFromCode(parser.value(lang));
        if (!options.language) {
            error = QCoreApplication::translate("CVeskSaveEditorApp", "неизвестный язык «%1»: есть ru и en")
                        .arg(parser.value(lang));
            return false;
        }
    }
    const QStringList saves = parser.positionalArguments();
    // More than one SAVE is an error rather than a choice between them.
    if (saves.size() > 1) {
        error = QCoreApplication::translate("CVeskSaveEditorApp", "можно открыть только одно сохранение");
        return false;
    }
    if (!saves.isEmpty())
        options.savePath = saves.constFirst();
    return true;
}

QString CVeskSaveEditorApp::usageText()
{
    return QCoreApplication::translate("CVeskSaveEditorApp",
                                       "Использование: VeskSaveEditor [--lang ru|en] [--save-folder DIR] "
                                       "[--settings FILE] [SAVE]\n"
                                       "Справка: VeskSaveEditor --help\n");
}

// Adds the settings file the search would use, or the not-found message, so the help shows where
// settings come from.
QString CVeskSaveEditorApp::helpText()
{
    QString text = QCoreApplication::translate(
        "CVeskSaveEditorApp",
        "Использование: VeskSaveEditor [--lang ru|en] [--save-folder DIR] [--settings FILE] [SAVE]\n"
        "\n"
        "Редактор сохранений игры: отряд, районы городов, общие ограничения и переменные.\n"
        "\n"
        "  SAVE                 открыть это сохранение сразу\n"
        "  --save-folder DIR    папка игры (с папками Save и Autosave) или её папка Save;\n"
        "                       предлагается первой, прежде найденных, и запоминается\n"
        "  --settings FILE      читать этот файл настроек вместо найденного VeskSaveEditor.ini\n"
        "  --lang ru|en         язык интерфейса (иначе выбранный в меню «Вид», иначе язык системы)\n"
        "  -h, --help           эта справка\n"
        "  --version            версия программы\n"
        "\n"
        "VeskSaveEditor.ini ищется рядом с программой, затем в ../share/VeskSaveEditor/ от её папки,\n"
        "затем в VeskSaveEditor/ папок данных XDG (~/.local/share, затем каждой из XDG_DATA_DIRS).\n");
    const SettingsLocation location = findSettingsFile();
    if (location.file.isEmpty())
        return text + settingsNotFoundMessage(location) + QLatin1Char('\n');
    return text + QCoreApplication::translate("CVeskSaveEditorApp", "Файл настроек: %1\n").arg(location.file);
}

QString CVeskSaveEditorApp::versionText()
{
    return QStringLiteral("VeskSaveEditor %1\n").arg(QLatin1String(appidentity::kVersion));
}

bool CVeskSaveEditorApp::InitInstance(const Options& options, CPageFactory factory)
{
    // A file given with --settings must be a readable regular file and is not searched for.
    // Without one the search decides. Either failure sets startupError_ and returns before
    // anything is created.
    QString settingsFile = options.settingsFile;
    if (settingsFile.isEmpty()) {
        const SettingsLocation location = findSettingsFile();
        if (location.file.isEmpty()) {
            startupError_ = settingsNotFoundMessage(location);
            return false;
        }
        settingsFile = location.file;
    } else if (!QFileInfo(settingsFile).isFile() || !QFileInfo(settingsFile).isReadable()) {
        startupError_ =
            QCoreApplication::translate("CVeskSaveEditorApp", "Файл настроек %1 не читается.").arg(settingsFile);
        return false;
    }
    GameCatalogue catalogue = GameCatalogue::fromFile(qtToPathString(QFileInfo(settingsFile).absoluteFilePath()));
    // A folder given on the command line is the one the next run offers first.
    if (!options.saveFolder.isEmpty()
        && platform::kindOf(qtToPath(options.saveFolder).constData()) == platform::FileKind::folder)
        rememberGameFolder(gameFolderOf(options.saveFolder));

    document_ = std::make_unique<CVeskSaveEditorDoc>(std::move(catalogue));
    // The manager gets the --save-folder value as given, or an empty string.
    manager_ = std::make_unique<CVeskDocManager>(*document_, options.saveFolder);
    frame_ = std::make_unique<CMainFrame>(std::move(factory));
    // attach runs only after the document and the manager exist, since the frame is given
    // references to both.
    frame_->attach(*document_, *manager_);
    if (frame_->restoreRememberedGeometry()) {
        frame_->show();
    } else {
        // The full screen first, for X servers without a window manager that
        // would honour the maximized state.
        if (const QScreen* screen = frame_->screen())
            frame_->setGeometry(screen->availableGeometry());
        frame_->showMaximized();
    }

    // Opened after the frame is shown, so the questions and errors it may raise have a window. Its
    // result is not checked: a save that fails to open does not stop the start.
    if (!options.savePath.isEmpty())
        manager_->OpenDocumentFile(options.savePath);
    return true;
}

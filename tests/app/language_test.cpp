// The two interface languages: every window, dialog, page and message box of
// the editor speaks only the chosen one (save and settings data aside), the
// View > Language menu switches at once and is remembered, a missing or
// damaged translation leaves the Russian source texts, and the English
// translation is complete. Screenshots of the character sheet in both
// languages are left in the build folder as test artefacts.
#include "aboutdlg.h"
#include "shippedcatalogue.h"
#include "apptestsupport.h"
#include "charactersheet.h"
#include "dsave.h"
#include "dvar.h"
#include "errorbox.h"
#include "finddlg.h"
#include "gametext.h"
#include "language.h"
#include "mainframe.h"
#include "previousversionsdlg.h"
#include "variablelistpage.h"
#include "variablestable.h"
#include "rinifile.h"
#include "saveerrors.h"
#include "veskloaddlg.h"
#include "vesksaveeditorapp.h"
#include "vesksaveeditordoc.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>

namespace {

// One visible text and what it is ("label", "tooltip" ...).
struct ShownText {
    // Used only in the complaint line and, for "tooltip", to let a game term through in
    // foreignTexts, so the strings must match those used there exactly.
    QString kind;
    QString text;
};

// Blank or whitespace-only texts are dropped, so unset tooltips and titles give no entries and
// cannot raise complaints.
void addText(QList<ShownText>& texts, const QString& kind, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts.append({kind, text});
}

// Walks an action and, through its menu, every nested action at any depth; separators have no text
// and are skipped. Text, tooltip and status tip are each checked on their own.
void collectAction(QList<ShownText>& texts, QAction* action)
{
    if (action->isSeparator())
        return;
    addText(texts, "action", action->text());
    addText(texts, "tooltip", action->toolTip());
    addText(texts, "status", action->statusTip());
    if (QMenu* menu = action->menu())
        for (QAction* inner : menu->actions())
            collectAction(texts, inner);
}

// Every text a window shows: labels, buttons, menus and their actions,
// tooltips, tab titles, combo-box items, header items and window titles.
QList<ShownText> shownTexts(QWidget* window)
{
    QList<ShownText> texts;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns only descendants, so the window itself is added to get its own title,
    // tooltip and actions.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Only top-level windows show a title; a title set on a child widget is ignored.
        if (w->isWindow())
            addText(texts, "window title", w->windowTitle());
        addText(texts, "tooltip", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            addText(texts, "label", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            addText(texts, "button", button->text());
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                addText(texts, "tab", tabs->tabText(i));
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) {
                addText(texts, "item", combo->itemText(i));
                addText(texts, "tooltip", combo->itemData(i, Qt::ToolTipRole).toString());
            }
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                addText(texts, "list item", list->item(i)->text());
        // Only the header and the top-level rows are read; child rows of a tree are not collected.
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int c = 0; c < tree->columnCount(); ++c)
                addText(texts, "header", tree->headerItem()->text(c));
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int c = 0; c < tree->columnCount(); ++c)
                    addText(texts, "tree item", tree->topLevelItem(i)->text(c));
        }
        // Only horizontal headers are read, with the model's display text; a header view without a
        // model is skipped.
        if (auto* header = qobject_cast<QHeaderView*>(w);
            header && header->model() && header->orientation() == Qt::Horizontal)
            for (int i = 0; i < header->count(); ++i)
                addText(texts, "header", header->model()->headerData(i, header->orientation()).toString());
        if (auto* view = qobject_cast<CVariablesTable*>(w))
            addText(texts, "empty list", view->emptyText());
        if (auto* bar = qobject_cast<QStatusBar*>(w))
            addText(texts, "status bar", bar->currentMessage());
        if (auto* menuBar = qobject_cast<QMenuBar*>(w))
            for (QAction* action : menuBar->actions())
                collectAction(texts, action);
        // Actions attached to any widget, such as toolbar or context actions, are walked too; an
        // action reachable both here and from the menu bar is listed twice, which at worst repeats
        // a complaint.
        for (QAction* action : w->actions())
            collectAction(texts, action);
    }
    return texts;
}

// Texts that come from the save or the settings file: shown as they are.
QStringList dataTexts(const dSave* save)
{
    QStringList data;
    const rIniFile& settings = shippedCatalogue().settings();
    // Every section of the shipped settings contributes each entry and its value, since these are
    // shown as read from the file.
    for (uint32_t s = 0; s < settings.count(); ++s) {
        const auto* section = static_cast<const rIniSection*>(settings.at(s));
        for (uint32_t i = 0; i < section->count(); ++i) {
            const auto* entry = static_cast<const rIniEntry*>(section->at(i));
            data << gameToQt(*entry) << gameToQt(entry->value);
        }
    }
    // Without a save only the settings texts are data; with one, character names, global and local
    // variable names and values, and the save's description are added.
    if (save) {
        for (uint32_t i = 0; i < save->characterCount(); ++i)
            data << gameToQt(save->character(i)->name);
        for (const dVarList* list : {&save->globalVars, &save->localVars})
            for (uint32_t i = 0; i < list->count(); ++i) {
                const dVar* var = list->at(i);
                data << gameToQt(var->name) << gameToQt(var->valueText);
            }
        rString title;
        save->Describe(title, false, shippedCatalogue());
        data << gameToQt(title);
    }
    // QString compares by content, so this drops empty non-null texts too; an empty needle in
    // withoutData would match at every position.
    data.removeAll(QString());
    // Longer texts first, so that a name inside a longer one does not leave a remnant.
    std::sort(data.begin(), data.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return data;
}

QString withoutData(QString text, const QStringList& data)
{
    // Paths of files and folders are the file system's (taken out first,
    // so that a data text inside a path cannot split it); Windows writes
    // them with backslashes.
    static const QRegularExpression path(QStringLiteral("\\S*[/\\\\]\\S*"));
    // Any run of non-space characters containing a slash or backslash goes whole, e.g.
    // "/tmp/x/Save/quick.sav" becomes a single space.
    text.replace(path, QStringLiteral(" "));
    // Replacing with a space rather than nothing keeps neighbours apart: "Open B now" with data
    // "B" becomes "Open   now", not a joined word.
    for (const QString& d : data)
        text.replace(d, QStringLiteral(" "));
    // Each language is named in itself in the language menu.
    text.replace(QStringLiteral("Русский"), QStringLiteral(" "));
    text.replace(QStringLiteral("English"), QStringLiteral(" "));
    return text;
}

// Latin words a Russian interface may show: the program's name, key names,
// file patterns and names of other programs.
const QStringList kLatinAllowed{"VeskSaveEditor",
                                "Ctrl",
                                "Shift",
                                "Del",
                                "Esc",
                                "sav",
                                "txt",
                                "ErSg",
                                "Windows",
                                "Proton",
                                "Wine",
                                "save",
                                "folder",
                                "TMPDIR",
                                "XDG_RUNTIME_DIR",
                                "cache",
                                "OK"};

// The complaints about texts that do not belong to the language.
QStringList foreignTexts(const QList<ShownText>& texts, const QStringList& data, Language language)
{
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    // Only runs of two or more Latin letters count as words, so a lone letter never raises a
    // complaint in the Russian interface.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    QStringList complaints;
    for (const ShownText& shown : texts) {
        const QString rest = withoutData(shown.text, data);
        // English mode complains about any Cyrillic left once data is removed; Russian mode
        // complains about Latin words outside kLatinAllowed.
        if (language == Language::English) {
            // The Russian game term in the tooltip of its English name.
            if (shown.kind == QLatin1String("tooltip") && gameTerm(shown.text.toUtf8().constData()) != shown.text)
                continue;
            if (rest.contains(cyrillic))
                complaints << shown.kind + QStringLiteral(": ") + shown.text;
        } else {
            // The allowed-word check is case-sensitive and on whole matches: "OK" passes, while
            // "Ok" or "ErSgx" is a complaint.
            auto words = latinWord.globalMatch(rest);
            while (words.hasNext()) {
                const QString word = words.next().captured();
                if (!kLatinAllowed.contains(word)) {
                    complaints << shown.kind + QStringLiteral(": ") + shown.text;
                    // One disallowed word is enough; the break keeps each text to a single
                    // complaint.
                    break;
                }
            }
        }
    }
    return complaints;
}

// Runs show (which opens a modal box) and, once the box is up, collects its
// texts and closes it.
QList<ShownText> modalTexts(const std::function<void()>& show)
{
    QList<ShownText> texts;
    // show() blocks in the box's own event loop, so this zero-delay timer fires while the box is
    // up; capturing texts by reference is valid because modalTexts returns only after show() does.
    QTimer::singleShot(0, [&texts] {
        QWidget* box = QApplication::activeModalWidget();
        // With no modal widget at that moment the list stays empty.
        if (!box)
            return;
        texts = shownTexts(box);
        // Message boxes get their buttons and detailed text added explicitly; buttons may also
        // have been collected as child widgets, so they can appear twice.
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            // The details are text of the box too.
            for (QAbstractButton* button : message->buttons())
                addText(texts, "button", button->text());
            addText(texts, "details", message->detailedText());
        }
        // Closing the box ends its event loop, which lets show() return.
        box->close();
    });
    show();
    return texts;
}

QString artefactFolder()
{
    // The folder sits beside the test executable's folder; mkpath also succeeds if it already
    // exists, and its result is not checked, so an unusable place shows up only when the
    // screenshot save fails.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../test-artefacts");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    // Recreated in init for each test and dropped in cleanup, so every test gets its own folder
    // and save.
    std::unique_ptr<ScratchDir> dir;
    std::string save;

private slots:
    void init()
    {
        dir = std::make_unique<ScratchDir>();
        save = dir->file("quick.sav");
        // A fresh save file is written before every test at the path kept in save.
        writeSaveFile(save, 7, 1'600'000'000, aryanEastOptions());
    }

    void cleanup()
    {
        // Both resets run after every test, failed or not, so the next one starts with the normal
        // translation file and the Russian source texts.
        setTranslationFileForTesting({});
        applyLanguage(Language::Russian);
        dir.reset();
    }

    void everyWindowSpeaksOneLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("ru") << Language::Russian;
        QTest::newRow("en") << Language::English;
    }

    void everyWindowSpeaksOneLanguage()
    {
        QFETCH(Language, language);
        // The language is applied before the application is built, so every widget is created in
        // it.
        QVERIFY(applyLanguage(language));
        CVeskSaveEditorApp app;
        CVeskSaveEditorApp::Options options;
        options.saveFolder = qs(dir->path());
        options.savePath = qs(save);
        QVERIFY(app.InitInstance(options));
        CMainFrame* frame = app.frame();
        QVERIFY(app.document()->hasSave());
        // The save's file name is the file system's too.
        const QStringList data = dataTexts(app.document()->save()) + QStringList{QStringLiteral("quick.sav")};

        QList<ShownText> texts = shownTexts(frame);
        // A lower bound, so that a collector that finds almost nothing cannot pass the language
        // check by checking nothing.
        QVERIFY(texts.size() > 200);  // the menus, the toolbar and every page's texts
        CAboutDlg about(frame);
        texts += shownTexts(&about);
        CFindDlg find(QString(), frame);
        texts += shownTexts(&find);
        CVeskLoadDlg load(qs(dir->path()), shippedCatalogue(), frame);
        texts += shownTexts(&load);
        // A dialog over a folder that does not exist, for the texts shown when there is nothing to
        // list.
        CVeskLoadDlg noFolder(qs(dir->file("nowhere")), shippedCatalogue(), frame);
        texts += shownTexts(&noFolder);
        CPreviousVersionsDlg versions(qs(save), frame);
        texts += shownTexts(&versions);
        // The message boxes: a load error with its reason, a refused save,
        // a duplicate name, nothing found, an unsaved change.
        rObject notASave;
        // A record carrying erSaveNotFound with the save's path, so both error boxes show a reason
        // text.
        notASave.setError(erSaveNotFound, save.c_str());
        const QString title = QStringLiteral("VeskSaveEditor");
        texts += modalTexts(
            [&] { showErrorBox(frame, CVeskSaveEditorDoc::openFailedText(), recordedReason(notASave)); });
        texts += modalTexts(
            [&] { showErrorBox(frame, CVeskSaveEditorDoc::saveFailedText(), recordedReason(notASave)); });
        texts += modalTexts([&] { QMessageBox::critical(frame, title, tableText(61206)); });
        texts += modalTexts([&] { QMessageBox::information(frame, title, CVariableListPage::nothingFoundMessage()); });
        texts += modalTexts([&] { QMessageBox::warning(frame, title, CCharacterSheet::invalidNumberMessage()); });

        // Every collected text of the main window, the dialogs and the message boxes is checked in
        // one pass, and all complaints are reported together.
        const QStringList complaints = foreignTexts(texts, data, language);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join('\n')));

        // The character sheet as a player sees it, kept beside the build.
        frame->outerStrip()->setCurrentIndex(CMainFrame::partyTab);
        frame->resize(1400, 900);
        QWidget* sheet = frame->partyStrip()->currentWidget();
        QVERIFY(sheet);
        QCoreApplication::processEvents();
        // The file name carries the language code, so the two data rows leave separate pictures.
        const QString shot = artefactFolder() + QStringLiteral("/charactersheet_%1.png").arg(languageCode(language));
        QVERIFY(frame->grab().save(shot));
    }

    void theLanguageMenuSwitchesAtOnceAndIsRemembered()
    {
        QVERIFY(applyLanguage(Language::Russian));
        CVeskSaveEditorApp app;
        CVeskSaveEditorApp::Options options;
        options.saveFolder = qs(dir->path());
        options.savePath = qs(save);
        QVERIFY(app.InitInstance(options));
        CMainFrame* frame = app.frame();
        // The start is Russian, so the Russian menu title with its ampersand is the baseline.
        QCOMPARE(frame->fileMenu()->title(), QStringLiteral("&Файл"));
        // A non-default inner tab and the variables tab are put in front, to check below that
        // switching language keeps them.
        frame->variablesStrip()->setCurrentIndex(1);
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);

        QAction* english = nullptr;
        // The English entry is found by its data code rather than its text; if several matched,
        // the last would win.
        for (QAction* entry : frame->languageMenu()->actions())
            if (entry->data().toString() == QLatin1String("en"))
                english = entry;
        QVERIFY(english);
        english->trigger();
        // QTRY_COMPARE keeps processing events until the title changes or the wait times out, so a
        // switch applied through the event loop is still seen.
        QTRY_COMPARE(frame->fileMenu()->title(), QStringLiteral("&File"));
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
        QCOMPARE(frame->outerStrip()->tabText(CMainFrame::partyTab), QStringLiteral("Party"));
        QCOMPARE(frame->variablesStrip()->tabText(0), QStringLiteral("Global"));
        // The pages speak English too, and the same tab is in front.
        QCOMPARE(frame->outerStrip()->currentIndex(), int(CMainFrame::variablesTab));
        QCOMPARE(frame->variablesStrip()->currentIndex(), 1);
        const QList<ShownText> texts = shownTexts(frame);
        // The whole window is checked after the switch, not only the sampled titles above.
        const QStringList complaints = foreignTexts(texts, dataTexts(app.document()->save()), Language::English);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join('\n')));
        QVERIFY(english->isChecked());
        // The choice lands in the test's isolated settings.
        QCOMPARE(storedLanguage(), std::optional<Language>(Language::English));

        // The next start takes the stored choice, unless --lang says otherwise.
        CVeskSaveEditorApp::Options next;
        // Default options carry no language, so the stored English wins.
        QCOMPARE(CVeskSaveEditorApp::startLanguage(next), Language::English);
        QString error;
        // An explicit --lang overrides the stored choice for that start.
        QVERIFY(CVeskSaveEditorApp::parseCommandLine({"--lang", "ru"}, next, error));
        QCOMPARE(CVeskSaveEditorApp::startLanguage(next), Language::Russian);
    }

    void anUnknownLanguageIsAUsageError()
    {
        CVeskSaveEditorApp::Options options;
        QString error;
        QVERIFY(!CVeskSaveEditorApp::parseCommandLine({"--lang", "de"}, options, error));
        // The error must name the rejected value; a --lang with no value is refused as well.
        QVERIFY2(error.contains("de"), qPrintable(error));
        QVERIFY(!CVeskSaveEditorApp::parseCommandLine({"--lang"}, options, error));
    }

    void theSystemLocalePicksTheLanguage()
    {
        // The table expects only Russian-language locales to pick Russian: "rw_RW" starts with "r"
        // but is not Russian, and "C" or German fall back to English.
        const struct {
            const char* locale;
            Language language;
        } cases[] = {
            {"ru_RU.UTF-8", Language::Russian}, {"ru", Language::Russian},    {"ru_UA", Language::Russian},
            {"en_GB.UTF-8", Language::English}, {"de_DE", Language::English}, {"C", Language::English},
            {"rw_RW", Language::English},
        };
        for (const auto& c : cases)
            QVERIFY2(languageOfLocale(c.locale) == c.language, c.locale);
    }

    // Sizes and counts follow the interface, not the system's locale.
    void numbersAreWrittenInTheInterfaceLanguage()
    {
        // A German default locale would write 4.512 and 113,6; the English results show the
        // interface locale is used instead.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        applyLanguage(Language::English);
        QCOMPARE(interfaceLocale().toString(4512), QStringLiteral("4,512"));
        // 116282 / 1024 = 113.55…, written with one decimal as 113.6; 3 × 1024 × 1024 is exactly 3
        // MiB and is still written as 3.0.
        QCOMPARE(CPreviousVersionsDlg::sizeText(116282), QStringLiteral("113.6 KiB"));
        QCOMPARE(CPreviousVersionsDlg::sizeText(3 * 1024 * 1024), QStringLiteral("3.0 MiB"));
        applyLanguage(Language::Russian);
        // Russian groups thousands with a no-break space (U+00A0), not an ordinary space.
        QCOMPARE(interfaceLocale().toString(4512), QStringLiteral("4\u00a0512"));
        QCOMPARE(CPreviousVersionsDlg::sizeText(116282), QStringLiteral("113,6 КБ"));
        // 512 is below 1024, so it stays in bytes with no decimal.
        QCOMPARE(CPreviousVersionsDlg::sizeText(512), QStringLiteral("512 Б"));
        // Puts the process-wide default locale back for later tests.
        QLocale::setDefault(QLocale::system());
    }

    void aMissingOrDamagedTranslationLeavesTheSourceTexts()
    {
        const std::string damaged = dir->file("damaged.qm");
        QFile file(qs(damaged));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short file that the test expects the translation loader to reject.
        file.write(QByteArray("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16)
                   + QByteArray(300, '\xff'));
        file.close();
        // The same checks run for a damaged file and for one that does not exist.
        for (const std::string& path : {damaged, dir->file("missing.qm")}) {
            setTranslationFileForTesting(qs(path));
            // applyLanguage must report the failure rather than switch.
            QVERIFY(!applyLanguage(Language::English));
            // A window built afterwards must still show the Russian source texts.
            CMainFrame frame;
            QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Готово"));
            QCOMPARE(frame.fileMenu()->title(), QStringLiteral("&Файл"));
        }
    }

    void theEnglishTranslationIsFinished()
    {
        // VESK_TS_FILE is the path of the translation source, supplied when the test is built.
        QFile ts(QStringLiteral(VESK_TS_FILE));
        QVERIFY2(ts.open(QIODevice::ReadOnly), VESK_TS_FILE);
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        QStringList faults;
        // Matches %1 to %9, positional forms like %1$s and single-letter forms like %s or %n; %12
        // is read as %1 followed by a digit.
        static const QRegularExpression marker(QStringLiteral("%(\\d|\\d\\$[a-z]|[a-z])"));
        auto markers = [](const QString& text) {
            QStringList found;
            auto it = marker.globalMatch(text);
            while (it.hasNext())
                found << it.next().captured();
            // Sorted so that a translation may reorder its placeholders: "%1 of %2" and "%2 — %1"
            // both give [%1, %2].
            found.sort();
            return found;
        };
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                // Each translation is compared with the latest source read before it, which is the
                // one of its own message.
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value("type").toString();
                const QString text = xml.readElementText();
                ++messages;
                // A type attribute (such as unfinished or vanished) or an empty text both count as
                // not translated.
                if (!type.isEmpty() || text.isEmpty())
                    faults << QStringLiteral("unfinished: ") + source;
                // A translation keeps every placeholder of its source.
                else if (markers(text) != markers(source))
                    faults << QStringLiteral("placeholders differ: ") + source;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A file that parses but holds no messages would otherwise pass.
        QVERIFY(messages > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"

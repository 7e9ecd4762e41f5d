// What a screen reader finds in the editor: the variables list read through
// Qt's accessibility (rows, columns, the text of a cell) and an accessible
// name on every control a player can type into or press on every page.
#include "dsave.h"
#include "dvar.h"
#include "editorsuite.h"
#include "gametext.h"
#include "shippedcatalogue.h"
#include "variablelistpage.h"
#include "variablestable.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class AccessibilityTest : public QObject {
    Q_OBJECT

    IsolatedSettings settingsStore;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<CVeskSaveEditorDoc> doc;
    std::unique_ptr<CVeskDocManager> manager;
    std::unique_ptr<CMainFrame> frame;

    static QString nameOf(QObject* object)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name) : QString();
    }

private slots:
    void init()
    {
        QAccessible::setActive(true);
        dir = std::make_unique<ScratchDir>();
        const std::string path = dir->file("slot.sav");
        writeSaveFile(path, 41, 1'600'000'000, aryanEastOptions());
        doc = std::make_unique<CVeskSaveEditorDoc>(shippedCatalogue());
        manager = std::make_unique<CVeskDocManager>(*doc, qs(dir->path()));
        frame = std::make_unique<CMainFrame>();
        frame->attach(*doc, *manager);
        QVERIFY(manager->OpenDocumentFile(qs(path)) == doc.get());
        frame->resize(1024, 700);
        frame->show();
    }

    void cleanup()
    {
        frame.reset();
        manager.reset();
        doc.reset();
        dir.reset();
    }

    // The list is a table to a screen reader: as many rows and columns as it
    // shows, and each cell's text.
    void theListReadsAsATable()
    {
        frame->outerStrip()->setCurrentIndex(CMainFrame::variablesTab);
        auto* page = qobject_cast<CVariableListPage*>(frame->variablesStrip()->widget(0));
        QVERIFY(page);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->view());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::Table);
        QVERIFY(!list->text(QAccessible::Name).isEmpty());
        QAccessibleTableInterface* table = list->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), int(doc->save()->globalVars.count()));
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->columnDescription(0), QStringLiteral("Имя"));
        const dVar* second = page->variableOfRow(1);
        QAccessibleInterface* cell = table->cellAt(1, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), gameToQt(second->name));
        QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), gameToQt(second->valueText));
        // The filter narrows what the reader finds too.
        page->SetFilterText(gameToQt(second->name));
        QVERIFY(table->rowCount() >= 1);
        QVERIFY(table->rowCount() < int(doc->save()->globalVars.count()));
    }

    // Every field, button, box and list of every page says what it is.
    void everyControlOfEveryPageHasAName()
    {
        QStringList unnamed;
        int controls = 0;
        for (QTabWidget* strip : {frame->partyStrip(), frame->locationsStrip(), frame->variablesStrip()}) {
            for (int i = 0; i < strip->count(); ++i) {
                QWidget* page = strip->widget(i);
                for (QWidget* w : page->findChildren<QWidget*>()) {
                    const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
                        || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                        || qobject_cast<QAbstractItemView*>(w);
                    // Line edits inside spin and combo boxes are named by their
                    // box; a table's header is read as its column descriptions.
                    if (!input || !w->isVisibleTo(page) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                        || qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QHeaderView*>(w))
                        continue;
                    ++controls;
                    if (nameOf(w).trimmed().isEmpty())
                        unnamed << strip->tabText(i) + QStringLiteral(": ")
                                + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
                                + w->objectName();
                }
            }
        }
        QVERIFY(controls > 50);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

// The document without a main window: this program is built from the
// document's own sources and the views layer, with no window linked in, so
// it only builds while the document knows no window. It loads, edits, undoes,
// saves and loads again on its own, and undo after a load finds nothing of
// the old model.
#include "characterfields.h"
#include "shippedcatalogue.h"
#include "dsave.h"
#include "modeltext.h"
#include "samplegen/save.h"
#include "scratchdir.h"
#include "vesksaveeditordoc.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
void writeSaveFile(const std::string& path, uint64_t seed)
{
    samplegen::DemoOptions options;
    options.mapBytes = 64 * 1024;
    QVERIFY(samplegen::writeFile(path, samplegen::encode(samplegen::demoSave(seed, options)).bytes));
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}
}  // namespace

class DocumentAloneTest : public QObject {
    Q_OBJECT
private slots:
    void editsUndoAndSaveWithoutAWindow()
    {
        ScratchDir dir;
        const std::string one = dir.file("one.sav");
        const std::string two = dir.file("two.sav");
        writeSaveFile(one, 51);
        writeSaveFile(two, 52);
        CVeskSaveEditorDoc doc(shippedCatalogue());
        QStringList errors;
        doc.setErrorSink([&](const QString& text, const QString& reason) { errors << text + reason; });
        QSignalSpy replaced(&doc, &CVeskSaveEditorDoc::modelReplaced);
        QSignalSpy saving(&doc, &CVeskSaveEditorDoc::aboutToSave);
        QVERIFY(doc.OnOpenDocument(qs(one)));
        QCOMPARE(replaced.count(), 1);
        const std::string original = modelText(*doc.save());

        dPers& hero = *doc.save()->character(0);
        doc.setCharacterField(hero, cfMoney, 77);
        doc.setLocationOpen(doc.save()->globalVars, rString("global_disabled_NORCITY_maze"), false, QString());
        doc.deleteVariable(doc.save()->globalVars, *doc.save()->globalVars.at(0));
        QVERIFY(doc.IsModified());
        QVERIFY(doc.title().endsWith(" *"));
        doc.undo();
        doc.undo();
        QVERIFY(doc.OnSaveDocument());
        QCOMPARE(saving.count(), 1);
        QVERIFY(!doc.IsModified());
        doc.undo();
        QCOMPARE(modelText(*doc.save()), original);
        QVERIFY(doc.IsModified());

        // A load with commands still on both sides of the stack's index.
        doc.redo();
        doc.redo();
        doc.undo();
        QVERIFY(doc.OnOpenDocument(qs(two)));
        QCOMPARE(replaced.count(), 2);
        QVERIFY(!doc.undoStack().canUndo() && !doc.undoStack().canRedo());
        const std::string fresh = modelText(*doc.save());
        doc.undo();
        doc.redo();
        QCOMPARE(modelText(*doc.save()), fresh);
        QVERIFY(!doc.IsModified());
        QVERIFY(errors.isEmpty());
    }
};

QTEST_MAIN(DocumentAloneTest)
#include "documentalone_test.moc"

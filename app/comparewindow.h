#pragma once
// CCompareWindow: what differs between another save (a chosen file, or the
// open save's backup) and the open save as it is now, grouped by area and
// filterable as you type. It follows the open save: shortly after each edit
// (or undo) the model part is compared again; the carried blocks are
// compared once per model, since edits never touch them. Enter or a double
// click on a difference asks for the place it names (placeRequested).
#include "savecompare.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class CDifferenceFilter;
class CDifferenceModel;
class CVeskSaveEditorDoc;
class QLabel;
class QLineEdit;
class QTreeView;

class CCompareWindow : public QWidget {
    Q_OBJECT
public:
    // other is the save compared with (the first side, "before"); otherTitle
    // names it in the window.
    CCompareWindow(CVeskSaveEditorDoc& document, std::unique_ptr<dSave> other, const QString& otherTitle,
                   QWidget* parent = nullptr);
    ~CCompareWindow() override;

    // Compares everything now; false, with the reason in why, when the
    // carried blocks of either save cannot be read.
    bool compare(QString* why = nullptr);
    // Compares the model part again now (the edits' timer does it otherwise).
    void refresh();

    const std::vector<SaveDifference>& differences() const;
    QTreeView* view() const { return view_; }
    QLineEdit* filterEdit() const { return filter_; }
    QLabel* summary() const { return summary_; }
    // The differences the filter lets pass.
    int shownCount() const;
    const dSave& other() const { return *other_; }

signals:
    // The user asked to see the place of a difference in the editor.
    void placeRequested(const SaveDifference& difference);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showSummary();
    void expandAreas();
    void activated(const QModelIndex& index);
    void modelReplaced();

    CVeskSaveEditorDoc& document_;
    std::unique_ptr<dSave> other_;
    QString otherTitle_;
    std::vector<SaveDifference> carried_;
    CDifferenceModel* model_;
    CDifferenceFilter* proxy_;
    QTreeView* view_;
    QLineEdit* filter_;
    QLabel* summary_;
    QLabel* legend_;
    QTimer refresh_;
};

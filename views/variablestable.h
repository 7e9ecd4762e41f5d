#pragma once
// CVariablesTable: the table view of a variables page. Beside QTableView's
// own work it says why the table is empty when it is, and selects the first
// row when it takes the focus with nothing selected, so that a key typed
// acts on the row that shows as selected.
#include <QTableView>

class CVariablesTable : public QTableView {
    Q_OBJECT
public:
    explicit CVariablesTable(QWidget* parent = nullptr);

    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }
    // The column the focus goes to when it comes to the first row.
    void setFocusColumn(int column) { focusColumn_ = column; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString emptyText_;
    int focusColumn_ = 0;
};

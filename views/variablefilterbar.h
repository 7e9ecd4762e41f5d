#pragma once
// The filter box above a variables page: the text typed (a row passes when
// its name or value holds it; '*' and '?' are wildcards) and the count of
// the rows shown beside the list's size ("120 из 4 512"). Esc clears it.
#include <QWidget>

class QLabel;
class QLineEdit;

class CVariableFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit CVariableFilterBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void showCount(int shown, int total, bool filtering);
    QLineEdit* edit() const { return m_edit; }
    QLabel* countLabel() const { return m_count; }

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QLabel* m_count;
};

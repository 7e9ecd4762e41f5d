#pragma once
// The filter box above a variables page: the text typed (a row passes when
// its name or value holds it; '*' and '?' are wildcards) and the count of
// the rows shown beside the list's size ("120 из 4 512"), and a toggle that
// shows only the variables changed since the save was loaded or last saved.
// Esc clears the text.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

class CVariableFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit CVariableFilterBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool changedOnly() const;
    void setChangedOnly(bool on);
    void showCount(int shown, int total, bool filtering);
    QLineEdit* edit() const { return m_edit; }
    QLabel* countLabel() const { return m_count; }
    QCheckBox* changedOnlyBox() const { return m_changedOnly; }

signals:
    void textChanged(const QString& text);
    void changedOnlyToggled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QCheckBox* m_changedOnly;
    QLabel* m_count;
};

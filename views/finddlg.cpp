/*
 * Builds the find dialog: an edit prefilled with the given text above OK and Cancel, which close
 * it through accept and reject; each change of the text re-checks whether OK may be pressed.
 */
#include "finddlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFindDlg::CFindDlg(const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Искать"));
    m_edit = new QLineEdit(text, this);
    m_edit->setObjectName(QStringLiteral("edit1242"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &CFindDlg::updateOk);
    m_edit->selectAll();
    m_edit->setFocus();
    // The prefilled text never raised textChanged, so OK's state is set once here; an empty text
    // starts it disabled.
    updateOk();
}

QString CFindDlg::text() const
{
    return m_edit->text();
}

QPushButton* CFindDlg::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

void CFindDlg::updateOk()
{
    okButton()->setEnabled(!m_edit->text().isEmpty());
}

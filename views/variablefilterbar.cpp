/*
 * A one-row bar of a filter line edit, a "changed only" checkbox and a count label. The edit's
 * textChanged and the box's toggled signals are passed on as the bar's own. An event filter on the
 * edit clears the text on Esc. showCount writes the numbers in the interface locale.
 */
#include "variablefilterbar.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include "language.h"

#include <QLocale>

CVariableFilterBar::CVariableFilterBar(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_changedOnly(new QCheckBox(this)), m_count(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_edit->setPlaceholderText(tr("Фильтр: часть имени или значения (* и ? — шаблоны)"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setAccessibleName(tr("Фильтр переменных"));
    // The clear button is named by its action, for a screen reader too.
    for (QAction* action : m_edit->actions())
        if (action->objectName() == QLatin1String("_q_qlineeditclearaction")) {
            action->setText(tr("Очистить фильтр"));
            action->setToolTip(tr("Очистить фильтр"));
        }
    // Lets eventFilter see the edit's key presses, for Esc.
    m_edit->installEventFilter(this);
    m_changedOnly->setText(tr("Только &изменённые"));
    m_changedOnly->setToolTip(tr("Показать только переменные, изменённые после загрузки или сохранения "
                                 "(они выделены жирным)"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_changedOnly);
    layout->addWidget(m_count);
    connect(m_edit, &QLineEdit::textChanged, this, &CVariableFilterBar::textChanged);
    connect(m_changedOnly, &QCheckBox::toggled, this, &CVariableFilterBar::changedOnlyToggled);
}

QString CVariableFilterBar::text() const
{
    return m_edit->text();
}

void CVariableFilterBar::setText(const QString& text)
{
    m_edit->setText(text);
}

bool CVariableFilterBar::changedOnly() const
{
    return m_changedOnly->isChecked();
}

void CVariableFilterBar::setChangedOnly(bool on)
{
    m_changedOnly->setChecked(on);
}

void CVariableFilterBar::showCount(int shown, int total, bool filtering)
{
    const QLocale locale = interfaceLocale();
    // For example, showCount(120, 4512, true) shows "120 из 4 512" with the locale's digit
    // grouping, and without filtering only the total is shown.
    m_count->setText(filtering ? tr("%1 из %2").arg(locale.toString(shown), locale.toString(total))
                               : locale.toString(total));
}

bool CVariableFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_edit->text().isEmpty()) {
        m_edit->clear();
        // Returning true consumes the key press, so the line edit never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

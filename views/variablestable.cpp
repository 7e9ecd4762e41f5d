#include "variablestable.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPainter>

CVariablesTable::CVariablesTable(QWidget* parent) : QTableView(parent) {}

void CVariablesTable::setEmptyText(const QString& text)
{
    if (text == emptyText_)
        return;
    emptyText_ = text;
    viewport()->update();
}

void CVariablesTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!model() || model()->rowCount() > 0 || emptyText_.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     emptyText_);
}

void CVariablesTable::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (!model() || model()->rowCount() == 0 || selectionModel()->hasSelection())
        return;
    const QModelIndex first = model()->index(0, focusColumn_);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CVariablesTable::event(QEvent* event)
{
    // A table out of sight (its page behind another tab) takes no key, even
    // when the focus was handed back to it: the user cannot see what the key
    // would edit.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && !isVisible()
        && window()->isVisible()) {
        event->ignore();
        return true;
    }
    return QTableView::event(event);
}

/*
 * Builds the in-place editors and catches what they hold instead of writing it to the model.
 * setModelData only records the cell and the text, and editorClosed emits entered once the view
 * has closed the editor. editor_ tracks the one open editor, and createEditor and destroyEditor
 * emit editingChanged around its life. endEditing drives the same commit-then-close path the view
 * uses for Enter and Esc. A tooltip shows a cell's text only when the cell cuts it off.
 */
#include "variablesdelegate.h"

#include "variablesmodel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

QWidget* CVariablesDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QWidget* editor;
    if (index.column() == CVariablesModel::typeColumn) {
        auto* combo = new QComboBox(parent);
        combo->addItem(CVariablesModel::typeText(0));
        combo->addItem(CVariablesModel::typeText(1));
        combo->setAccessibleName(CVariablesModel::typeText(0) + QLatin1Char('/') + CVariablesModel::typeText(1));
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    }
    editor->setFont(option.font);
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    // The closing of the editor hands its entry on.
    connect(const_cast<CVariablesDelegate*>(this), &QAbstractItemDelegate::closeEditor, editor,
            [this, editor](QWidget* closing) {
                if (closing == editor)
                    const_cast<CVariablesDelegate*>(this)->editorClosed();
            });
    // editor_ and the entry members are mutable because the Qt overrides are const.
    editor_ = editor;
    emit const_cast<CVariablesDelegate*>(this)->editingChanged(true);
    return editor;
}

void CVariablesDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Any text other than the first type text selects the second item.
        combo->setCurrentIndex(index.data().toString() == CVariablesModel::typeText(0) ? 0 : 1);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CVariablesDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // The model argument is ignored, so the model is never written here. An editor of another kind
    // leaves no entry.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        enteredText_ = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        enteredText_ = line->text();
    else
        return;
    enteredIndex_ = index;
    hasEntry_ = true;
}

void CVariablesDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    // The combo box is wider than its cell, so that both type names fit.
    if (qobject_cast<QComboBox*>(editor)) {
        editor->setGeometry(option.rect.adjusted(-8, -2, 8, 2));
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void CVariablesDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor == editor_) {
        editor_ = nullptr;
        emit const_cast<CVariablesDelegate*>(this)->editingChanged(false);
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CVariablesDelegate::editorClosed()
{
    // A close without a preceding setModelData, as on Esc, finds no entry and emits nothing.
    if (!hasEntry_)
        return;
    hasEntry_ = false;
    // The entry is copied and cleared before the emit, so a slot that reopens an editor and enters
    // again starts from an empty entry.
    const QPersistentModelIndex index = enteredIndex_;
    const QString text = enteredText_;
    enteredIndex_ = QPersistentModelIndex();
    enteredText_.clear();
    // The view has let the editor go by now (it lets it go before this
    // slot, connected later, runs): what the entry starts cannot reach it.
    emit entered(index, text);
}

void CVariablesDelegate::endEditing(bool commit)
{
    QWidget* editor = editor_;
    if (!editor)
        return;
    // commitData makes the view call setModelData, which records the entry before closeEditor
    // reaches editorClosed.
    if (commit)
        emit commitData(editor);
    // RevertModelCache closes the editor as Esc does, so no entry is recorded and nothing is
    // emitted.
    emit closeEditor(editor, commit ? NoHint : RevertModelCache);
}

bool CVariablesDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Only a text the cell cuts off gets a tooltip: it says nothing new
    // otherwise.
    const QString text = index.data().toString();
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    // 8 pixels are kept back for the cell's margins, so text that only just fits still counts as
    // cut off.
    const int room = option.rect.width() - 8;
    if (text.isEmpty() || QFontMetrics(shown.font).horizontalAdvance(text) <= room) {
        QToolTip::hideText();
        // Returning true with the event ignored hides any tooltip and stops the base class from
        // showing one.
        event->ignore();
        return true;
    }
    // The text is escaped so it shows literally. Passing the cell's rect hides the tooltip once
    // the pointer leaves the cell.
    QToolTip::showText(event->globalPos(), text.toHtmlEscaped(), view, option.rect);
    return true;
}

#pragma once
// CVariablesDelegate: the in-place editors of a variables page: a line edit
// for the name and the value, a combo box of the two types. What the user
// enters is not written into the model here: it is handed on (entered) once
// the editor has closed, so that the page can check it with the save
// layer's rules, tell why it refuses it and open the editor again; the
// document makes the change. Shows a cell's whole text as a tooltip when the
// cell cuts it off.
#include <QPointer>
#include <QStyledItemDelegate>

class CVariablesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor open now, or null.
    QWidget* openEditor() const { return editor_; }
    bool isEditing() const { return editor_ != nullptr; }
    // Ends the open editor: with commit, what it holds is entered as if
    // Enter had been pressed; without, it is dropped as on Esc.
    void endEditing(bool commit);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    // An editor opened or closed.
    void editingChanged(bool editing);
    // The user entered text into index's cell (the editor is closed by now).
    void entered(const QPersistentModelIndex& index, const QString& text);

private:
    void editorClosed();

    mutable QPointer<QWidget> editor_;
    // What setModelData took from the closing editor.
    mutable QPersistentModelIndex enteredIndex_;
    mutable QString enteredText_;
    mutable bool hasEntry_ = false;
};

/*
 * An application-wide event filter that looks only at ShortcutOverride events of widgets in one
 * window. For an undo or redo key, it finds the line edit behind the widget and lets the field
 * keep the key only when it has a step of its own to take. In every other case it ignores the
 * event, so the window's shortcut fires. The filter is installed by the constructor and removed by
 * the destructor.
 */
#include "undokeyrouter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
enum class UndoKey { none, undo, redo };

UndoKey undoKeyOf(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Undo))
        return UndoKey::undo;
    const QKeyCombination combination = key.keyCombination();
    // Ctrl+Shift+Z and Ctrl+Y both count as redo, even where the platform's Redo sequence is a
    // different key.
    if (key.matches(QKeySequence::Redo) || combination == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)
        || combination == QKeyCombination(Qt::CTRL, Qt::Key_Y))
        return UndoKey::redo;
    return UndoKey::none;
}
}  // namespace

CUndoKeyRouter::CUndoKeyRouter(QWidget& window) : QObject(&window), window_(window)
{
    qApp->installEventFilter(this);
}

CUndoKeyRouter::~CUndoKeyRouter()
{
    qApp->removeEventFilter(this);
}

QLineEdit* CUndoKeyRouter::textOf(QWidget* focused)
{
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        return line;
    if (qobject_cast<QAbstractSpinBox*>(focused))
        return focused->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        return combo->lineEdit();
    return nullptr;
}

bool CUndoKeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &window_)
        return false;
    const UndoKey key = undoKeyOf(*static_cast<QKeyEvent*>(event));
    if (key == UndoKey::none)
        return false;
    QLineEdit* text = textOf(widget);
    if (!text)
        return false;
    const bool ownStep = key == UndoKey::undo ? text->isUndoAvailable() : text->isRedoAvailable();
    // All three must hold: typed text, a step in the needed direction, and a writable field.
    if (text->isModified() && ownStep && !text->isReadOnly())
        return false;
    // Not the field's: left unaccepted, the key reaches the window's command.
    event->ignore();
    return true;
}

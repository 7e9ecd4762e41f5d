#include "busyindicator.h"

#include "vesksaveeditordoc.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {
// Work shorter than this shows no bar: it would only flicker.
constexpr int kShowDelayMs = 500;
constexpr int kPollMs = 100;
constexpr int kBarSteps = 1000;

// Input that reaches widgets or actions and could change the model or
// start other work. Wheel, paint, resize and focus events pass.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::StatusTip:  // a command's prompt would hide what is going on
        return true;
    default: return false;
    }
}
}  // namespace

CBusyIndicator::CBusyIndicator(QStatusBar& statusBar, CVeskSaveEditorDoc& document, QObject* parent)
    : QObject(parent), statusBar_(statusBar), document_(document)
{
    bar_ = new QProgressBar(&statusBar);
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(true);
    bar_->setMaximumWidth(statusBar.fontMetrics().averageCharWidth() * 30);
    bar_->hide();
    cancel_ = new QPushButton(&statusBar);
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->hide();
    statusBar.addPermanentWidget(bar_);
    statusBar.addPermanentWidget(cancel_);
    retranslate();
    connect(cancel_, &QPushButton::clicked, this, &CBusyIndicator::cancel);

    showDelay_.setSingleShot(true);
    showDelay_.setInterval(kShowDelayMs);
    connect(&showDelay_, &QTimer::timeout, this, [this] {
        bar_->show();
        cancel_->show();
        refresh();
    });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &CBusyIndicator::refresh);
    // The work's text stays while it runs, whatever clears the status bar.
    connect(&statusBar_, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (active_ && text != shownText_)
            QTimer::singleShot(0, this, [this] {
                if (active_)
                    statusBar_.showMessage(shownText_);
            });
    });
    connect(&document_, &CVeskSaveEditorDoc::busyChanged, this, [this](bool busy) {
        if (busy)
            begin();
        else
            end();
    });
}

CBusyIndicator::~CBusyIndicator()
{
    if (active_)
        end();
}

void CBusyIndicator::retranslate()
{
    cancel_->setText(tr("Отмена"));
    cancel_->setToolTip(tr("Остановить (Esc)"));
    if (active_)
        showText(workText());
}

void CBusyIndicator::showText(const QString& text)
{
    shownText_ = text;
    statusBar_.showMessage(text);
}

QString CBusyIndicator::workText() const
{
    if (closing_)
        return tr("Идёт сохранение: окно закроется, когда оно закончится…");
    return document_.busyWork() == CVeskSaveEditorDoc::BusyWork::saving ? tr("Сохранение…")
                                                                        : tr("Загрузка сохранения…");
}

void CBusyIndicator::begin()
{
    if (active_)
        return;
    active_ = true;
    closing_ = false;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    bar_->setValue(0);
    cancel_->setEnabled(true);
    showText(workText());
    showDelay_.start();
    poll_.start();
}

void CBusyIndicator::end()
{
    if (!active_)
        return;
    active_ = false;
    closing_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    showDelay_.stop();
    poll_.stop();
    bar_->hide();
    cancel_->hide();
    shownText_.clear();
    statusBar_.clearMessage();
}

void CBusyIndicator::refresh()
{
    const SaveProgress* progress = document_.busyProgress();
    if (!progress)
        return;
    const int64_t total = progress->total();
    if (total > 0)
        bar_->setValue(int(std::min<int64_t>(kBarSteps, progress->done() * kBarSteps / total)));
    cancel_->setEnabled(progress->cancellable() && !progress->cancelRequested());
}

void CBusyIndicator::cancel()
{
    if (document_.cancelBusyWork())
        showText(tr("Останавливается…"));
    else if (active_)
        showText(document_.busyWork() == CVeskSaveEditorDoc::BusyWork::saving
                     ? tr("Сохранение уже не остановить: новый файл заменяет прежний.")
                     : tr("Загрузку уже не остановить."));
    refresh();
}

void CBusyIndicator::showClosingAfterSave()
{
    closing_ = true;
    showDelay_.stop();
    bar_->show();
    cancel_->show();
    refresh();
    showText(workText());
}

bool CBusyIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (!active_ || !isUserInput(event->type()))
        return false;
    // A window of the platform hands its input on to the widget it is for,
    // which comes here in turn: refused there, the Cancel button still gets
    // its clicks.
    if (watched->isWindowType())
        return false;
    // The Cancel button and the allowed commands stay usable.
    if (watched == cancel_ || std::find(allowed_.begin(), allowed_.end(), watched) != allowed_.end())
        return false;
    // Not taken by a widget: the key may still be a shortcut, which comes
    // here again (only the allowed ones pass).
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return true;
}

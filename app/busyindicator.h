#pragma once
// Shows an open or a save that runs on the document's worker thread in the
// main window: a text in the status bar at once with a busy cursor, after
// half a second a progress bar (bytes done of the total) and a Cancel
// button. Meanwhile input that could edit the model or start other work is
// refused; the window still repaints, scrolls and resizes. Esc or Cancel
// asks the work to stop: an open always stops, a save only until its new
// file starts to replace the old one (the button is disabled from then on).
#include <QObject>
#include <QTimer>

#include <vector>

class CVeskSaveEditorDoc;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

class CBusyIndicator : public QObject {
    Q_OBJECT
public:
    CBusyIndicator(QStatusBar& statusBar, CVeskSaveEditorDoc& document, QObject* parent = nullptr);
    ~CBusyIndicator() override;

    // The window was asked to close during a save: it says that it waits.
    void showClosingAfterSave();
    // Sets the texts anew (the language changed).
    void retranslate();
    // Input for object passes while the work runs (the command that quits,
    // which then waits for the work).
    void allowDuringWork(QObject* object) { allowed_.push_back(object); }

    QProgressBar* progressBar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void end();
    void refresh();
    void cancel();
    void showText(const QString& text);
    QString workText() const;

    QStatusBar& statusBar_;
    CVeskSaveEditorDoc& document_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer showDelay_;
    QTimer poll_;
    std::vector<QObject*> allowed_;
    QString shownText_;
    bool active_ = false;
    bool closing_ = false;
};

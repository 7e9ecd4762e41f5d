/*
 * Shows a save's backup history as a list where each row keeps, in hidden data on its first
 * column, the version's file path and whether its header could not be read. The constructor lays
 * out the widgets, wires the buttons and then fills the list. The current row decides, through
 * updateButtons, whether Restore and Compare are enabled. choose records the path and the kind of
 * choice before accepting. An empty history gets one unselectable row marked damaged, so neither
 * button can act.
 */
#include "previousversionsdlg.h"

#include "pathtext.h"

#include "backuphistory.h"
#include "dsave.h"
#include "gametext.h"
#include "language.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
// Same order as the header labels; noteColumn is last, so the resize loop in fill stops before it
// and leaves the stretched note column alone.
enum Column { timeColumn, titleColumn, sizeColumn, noteColumn };
constexpr int kPathRole = Qt::UserRole;
// True for rows that must not be chosen: unreadable versions and the empty-history placeholder.
constexpr int kDamagedRole = Qt::UserRole + 1;

// "20261213-023800-123-00" (UTC) in the user's local time.
QString localTime(const std::string& stamp)
{
    // Only the first 19 characters are parsed, so "20261213-023800-123-00" is read as
    // "20261213-023800-123" and the trailing part is ignored.
    const QDateTime utc =
        QDateTime::fromString(QString::fromStdString(stamp.substr(0, 19)), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // A stamp that does not parse is shown as it stands rather than as an empty cell.
    if (!utc.isValid())
        return QString::fromStdString(stamp);
    QDateTime time = utc;
    // fromString yields a time without a zone; marking it UTC while keeping the same clock reading
    // is what makes toLocalTime shift it into the user's zone.
    time.setTimeSpec(Qt::UTC);
    return QLocale().toString(time.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
}  // namespace

// Uses the largest unit the size reaches, dividing by powers of 1024 with one decimal in the
// interface locale; for example, 116326 bytes is 113.599… KB, shown as "113,6 КБ". Sizes under
// 1024 are whole numbers of bytes.
QString CPreviousVersionsDlg::sizeText(uint64_t bytes)
{
    const QLocale locale = interfaceLocale();
    if (bytes < 1024)
        return tr("%1 Б").arg(locale.toString(qulonglong(bytes)));
    if (bytes < 1024 * 1024)
        return tr("%1 КБ").arg(locale.toString(double(bytes) / 1024, 'f', 1));
    if (bytes < 1024ull * 1024 * 1024)
        return tr("%1 МБ").arg(locale.toString(double(bytes) / (1024 * 1024), 'f', 1));
    return tr("%1 ГБ").arg(locale.toString(double(bytes) / (1024 * 1024 * 1024), 'f', 1));
}

CPreviousVersionsDlg::CPreviousVersionsDlg(const QString& savePath, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Предыдущие версии"));
    auto* intro = new QLabel(tr("Прежние версии «%1», отложенные перед каждой записью. Выбранная "
                                "версия займёт место файла, а нынешний файл уйдёт в историю.")
                                 .arg(readablePath(QFileInfo(savePath).fileName())),
                             this);
    intro->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("Время"), tr("Название"), tr("Размер"), tr("Примечание")});
    list_->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(tr("&Восстановить"), QDialogButtonBox::AcceptRole);
    compareButton_ = buttons->addButton(tr("&Сравнить с открытым"), QDialogButtonBox::ActionRole);
    buttons->addButton(tr("&Закрыть"), QDialogButtonBox::RejectRole);
    // Restore goes through choose rather than straight to accept, so the chosen path is recorded
    // and a damaged row is refused.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { choose(false); });
    connect(compareButton_, &QPushButton::clicked, this, [this] { choose(true); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, &CPreviousVersionsDlg::updateButtons);
    // Activating a row presses Restore; choose still checks the row itself.
    connect(list_, &QTreeWidget::itemActivated, restore_, &QPushButton::click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Sized from the font, about 100 average characters wide and 22 lines high, so it grows with
    // larger fonts.
    resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 22);

    fill(savePath);
}

void CPreviousVersionsDlg::fill(const QString& savePath)
{
    const BackupHistory history(qtToPath(savePath).toStdString());
    for (const HistoryEntry& entry : history.entries()) {
        rObject why;
        // Only the header is read, for the title. A null header marks the version as damaged, and
        // why then holds the reason shown in the note.
        std::unique_ptr<dSave> header(readSaveHeader(rPath(entry.path.c_str()), 0, &why));
        auto* item = new QTreeWidgetItem(list_);
        item->setText(timeColumn, localTime(entry.stamp));
        item->setText(titleColumn, header ? gameToQt(header->headerText) : QString());
        item->setText(sizeColumn, sizeText(entry.size));
        QStringList notes;
        if (entry.first)
            notes << tr("первая версия");
        if (!header)
            notes << tr("повреждена: %1").arg(recordedReason(why));
        item->setText(noteColumn, notes.join(QStringLiteral("; ")));
        // choose hands this path back, so the caller gets the version file itself.
        item->setData(0, kPathRole, pathToQt(entry.path));
        item->setData(0, kDamagedRole, !header);
    }
    // The placeholder has no item flags, so it cannot be selected; the damaged flag keeps the
    // buttons off as well.
    if (list_->topLevelItemCount() == 0) {
        auto* none = new QTreeWidgetItem(list_);
        none->setText(titleColumn, tr("История пуста: версии появляются при сохранении."));
        none->setData(0, kDamagedRole, true);
        none->setFlags(Qt::NoItemFlags);
    } else {
        // Selecting the first row enables the buttons at once when that version is readable.
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    for (int c = 0; c < noteColumn; ++c)
        list_->resizeColumnToContents(c);
    updateButtons();
}

void CPreviousVersionsDlg::updateButtons()
{
    const QTreeWidgetItem* item = list_->currentItem();
    // Both buttons are off when no row is current or the current row is marked damaged.
    const bool usable = item && !item->data(0, kDamagedRole).toBool();
    restore_->setEnabled(usable);
    compareButton_->setEnabled(usable);
}

void CPreviousVersionsDlg::choose(bool compare)
{
    const QTreeWidgetItem* item = list_->currentItem();
    // Checked again because choose is reached through the accepted signal as well as the compare
    // button.
    if (!item || item->data(0, kDamagedRole).toBool())
        return;
    chosen_ = item->data(0, kPathRole).toString();
    // The caller reads this through compareChosen to decide between comparing and restoring.
    compare_ = compare;
    accept();
}

#include "veskloaddlg.h"

#include "appicons.h"
#include "appstrings.h"
#include "dsave.h"
#include "gametext.h"
#include "rdirectory.h"
#include "rsystem.h"
#include "saveerrors.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStringList>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
const char kSavesMask[] = "Save/*.sav";
const char kAutosavesMask[] = "Autosave/*.sav";

QPushButton* modeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setAutoDefault(false);
    button->setMinimumHeight(button->sizeHint().height() * 3 / 2);
    return button;
}
}  // namespace

CVeskLoadDlg::CVeskLoadDlg(const QString& folder, QWidget* parent) : QDialog(parent), folder_(folder)
{
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');

    setWindowTitle(QStringLiteral("Загрузка игры"));
    setWindowIcon(appIcon(QStringLiteral("app")));

    savesButton_ = modeButton(QStringLiteral("Сохраненные"), this);
    autosavesButton_ = modeButton(QStringLiteral("Автосохраненные"), this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The black picture frame beside the list.
    auto* picture = new QFrame(this);
    picture->setFrameShape(QFrame::Box);
    picture->setAutoFillBackground(true);
    QPalette black = picture->palette();
    black.setColor(QPalette::Window, Qt::black);
    picture->setPalette(black);
    picture->setMinimumHeight(fontMetrics().height() * 5);

    description_ = new QLabel(this);
    description_->setTextFormat(Qt::PlainText);
    description_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description_->setWordWrap(true);
    description_->setMinimumHeight(fontMetrics().height() * 5);

    skipped_ = new QLabel(this);
    skipped_->setTextFormat(Qt::PlainText);
    skipped_->setWordWrap(true);
    skipped_->hide();

    loadButton_ = new QPushButton(QStringLiteral("Загрузить"), this);
    loadButton_->setDefault(true);
    deleteButton_ = new QPushButton(QStringLiteral("Удалить"), this);
    deleteButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {loadButton_, deleteButton_, closeButton_}) {
        b->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Загрузить")) * 2);
        buttons->addWidget(b, 0, Qt::AlignHCenter);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(savesButton_, 0, 0);
    grid->addWidget(autosavesButton_, 0, 1);
    grid->addWidget(list_, 1, 0, 4, 1);
    grid->addWidget(picture, 1, 1);
    grid->addWidget(description_, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addLayout(buttons, 4, 1);
    grid->addWidget(skipped_, 5, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // Wide enough for typical save titles without a horizontal scroll bar.
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 28);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateDescription(); });
    connect(savesButton_, &QPushButton::clicked, this, [this] { FillList(kSavesMask); });
    connect(autosavesButton_, &QPushButton::clicked, this, [this] { FillList(kAutosavesMask); });
    connect(loadButton_, &QPushButton::clicked, this, &CVeskLoadDlg::OnLoad);
    connect(deleteButton_, &QPushButton::clicked, this, &CVeskLoadDlg::OnDelete);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

    confirmDelete = [this](const QString& title) {
        return QMessageBox::question(this, windowTitle(), QStringLiteral("Удалить сохранение «%1»?").arg(title),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    deleteFailed = [this](const QString& message) {
        QMessageBox::warning(this, windowTitle(), message);
    };

    savesButton_->setChecked(true);
    FillList(kSavesMask);
}

CVeskLoadDlg::~CVeskLoadDlg()
{
    clearList();
}

std::unique_ptr<dSave> CVeskLoadDlg::takeChosenSave()
{
    return std::move(chosen_);
}

dSave* CVeskLoadDlg::saveAt(int row) const
{
    const QListWidgetItem* item = list_->item(row);
    return item ? reinterpret_cast<dSave*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void CVeskLoadDlg::clearList()
{
    while (list_->count() > 0) {
        delete saveAt(0);
        delete list_->takeItem(0);
    }
}

void CVeskLoadDlg::FillList(const char* mask)
{
    list_->setUpdatesEnabled(false);
    {
        const QSignalBlocker quiet(list_);
        clearList();
    }

    std::vector<dSave*> found;
    QStringList skipped;
    const rString pattern = rPath(QFile::encodeName(folder_).constData()) + mask;
    rDirectory search(pattern, rDirectory::files);
    while (search.next()) {
        const rDirEntry& entry = search.entry();
        // The header alone; a file that is not a readable save is left out,
        // one that is not even a readable file is named below the list.
        rObject why;
        if (dSave* save = readSaveHeader(search.fullPath(entry), entry.time.value(), &why))
            found.push_back(save);
        else if (isFileOpenFailure(why.errorCode()))
            skipped << recordedReason(why);
    }
    skipped_->setText(skipped.join(QLatin1Char('\n')));
    skipped_->setVisible(!skipped.isEmpty());
    std::stable_sort(found.begin(), found.end(),
                     [](const dSave* a, const dSave* b) { return a->creationWord > b->creationWord; });

    {
        const QSignalBlocker quiet(list_);
        for (dSave* save : found) {
            auto* item = new QListWidgetItem(gameToQt(save->headerText));
            item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(save)));
            list_->addItem(item);
        }
        if (list_->count() > 0)
            list_->setCurrentRow(0);
    }
    list_->setUpdatesEnabled(true);
    list_->repaint();
    UpdateDescription();
    list_->setFocus();
}

void CVeskLoadDlg::UpdateDescription()
{
    const dSave* save = saveAt(list_->currentRow());
    if (!save) {
        // No selection (an empty folder, the last save deleted): a description
        // left standing would describe a save that is not listed.
        description_->clear();
        return;
    }
    rString text;
    save->Describe(text, true);
    description_->setText(gameToQt(text));
}

void CVeskLoadDlg::OnLoad()
{
    const int row = list_->currentRow();
    dSave* save = saveAt(row);
    if (!save)
        return;
    // Detached from the list, so that emptying the list leaves it alone.
    list_->item(row)->setData(Qt::UserRole, QVariant::fromValue(quintptr(0)));
    chosen_.reset(save);
    accept();
}

void CVeskLoadDlg::OnDelete()
{
    const int row = list_->currentRow();
    dSave* save = saveAt(row);
    if (save) {
        const QString file = QFile::decodeName(save->sourcePath.c_str());
        if (!openSave_.isEmpty() && QFileInfo(file).canonicalFilePath() == QFileInfo(openSave_).canonicalFilePath()) {
            deleteFailed(QStringLiteral("Сейв %1 открыт в редакторе, его нельзя удалить.").arg(QDir::toNativeSeparators(file)));
            list_->setFocus();
            return;
        }
        // A deleted save is gone for good: ask first.
        if (!confirmDelete(list_->item(row)->text())) {
            list_->setFocus();
            return;
        }
        if (!removeFile(save->sourcePath.c_str()) && QFile::exists(QFile::decodeName(save->sourcePath.c_str()))) {
            deleteFailed(QStringLiteral("Не удалось удалить файл %1.").arg(QFile::decodeName(save->sourcePath.c_str())));
            list_->setFocus();
            return;
        }
        delete save;
        {
            const QSignalBlocker quiet(list_);
            delete list_->takeItem(row);
            const int next = std::min(row, list_->count() - 1);
            if (next >= 0)
                list_->setCurrentRow(next);
        }
        UpdateDescription();
    }
    list_->setFocus();
}

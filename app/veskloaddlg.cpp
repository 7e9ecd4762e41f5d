/*
 * Shows the saves or autosaves of one game folder and hands the one the user loads to the caller.
 * Both constructors first call build, then add folder choices and select one. selectFolder sets
 * folder_ (always ending in '/') and refills the list through FillList. FillList gives each list
 * row a heap dSave whose pointer is kept in the item's UserRole. clearList and the destructor
 * delete those saves; OnLoad zeroes its row's pointer and moves the save into chosen_, so it
 * outlives the list. The callbacks confirmDelete, deleteFailed, pickFolder and pickFile get dialog
 * defaults in build and can be replaced afterwards.
 */
#include "veskloaddlg.h"

#include "appicons.h"
#include "desktoptrash.h"
#include "dsave.h"
#include "gamefolderchoice.h"
#include "gametext.h"
#include "messagebox.h"
#include "pathtext.h"
#include "rplatform.h"
#include "rsystem.h"
#include "savelisting.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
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
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// A folder the user named (on the command line, or picked and remembered),
// with its saves counted, as the search would describe it.
GameFolder folderNamedByUser(const QString& folder, GameFolder::NamedBy namedBy)
{
    // The origin kind follows namedBy: given stays given, and every other value is recorded as
    // remembered, as the folders of ShowFolder are.
    GameFolder named;
    named.path = qtToPath(folder).toStdString();
    named.origin.kind = namedBy == GameFolder::given ? GameFolderOrigin::given : GameFolderOrigin::remembered;
    named.namedBy = namedBy;
    countSaves(named);
    return named;
}

// Both done (on writing) and build (on reading) use this key, so the dialog reopens with the size
// and place it closed with.
const char kGeometryKey[] = "LoadDialog/Geometry";

// Checkable and auto-exclusive buttons with the same parent act as a radio pair, so checking one
// unchecks the other. autoDefault is off so that Enter still reaches the load button. The height
// is one and a half times the hint: a 30 px hint gives 45 px.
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

CVeskLoadDlg::CVeskLoadDlg(const QString& folder, GameCatalogue catalogue, QWidget* parent)
    : QDialog(parent), catalogue_(std::move(catalogue))
{
    build();
    addFolderChoice(folderNamedByUser(folder, GameFolder::given));
    // Exactly the folder named, even when it does not end in a '/'.
    folder_ = folder;
    // The path is shown as named, before the '/' is appended below.
    folderPath_->setText(readablePath(folder_));
    // An empty folder stays empty, so FillList lists nothing rather than a path under the current
    // directory.
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    refill();
}

CVeskLoadDlg::CVeskLoadDlg(const GameFolderSearch& search, GameCatalogue catalogue, QWidget* parent)
    : QDialog(parent), catalogue_(std::move(catalogue))
{
    build();
    // The folder with the newest save first; the search order among equals.
    std::vector<GameFolder> folders = search.folders;
    std::stable_sort(folders.begin(), folders.end(),
                     [](const GameFolder& a, const GameFolder& b) { return a.newest > b.newest; });
    // Remembered folders are scanned first and given ones second, and each pass keeps the last
    // match. A given folder therefore wins: with the remembered folder at 2 and the given one at
    // 0, index 0 is preselected. With neither, index 0 (the newest save) is.
    int preselected = 0;
    for (GameFolder::NamedBy namedBy : {GameFolder::remembered, GameFolder::given})
        for (size_t i = 0; i < folders.size(); ++i)
            if (folders[i].namedBy == namedBy)
                preselected = int(i);
    for (const GameFolder& folder : folders)
        addFolderChoice(folder);

    // With no folder, folder_ stays empty and the combo box is disabled. refill then shows an
    // empty list and clears the description, and focus goes to the button that lets the user name
    // a folder.
    if (folders.empty()) {
        QStringList places;
        for (const std::string& place : search.searched)
            places << QStringLiteral("• ") + readablePath(pathToQt(place));
        notFoundNotice_->setText(tr("Папка с сохранениями игры не найдена. Искали здесь:\n%1\n"
                                    "Укажите папку игры (или её папку Save) кнопкой «Открыть папку…» "
                                    "либо откройте файл сохранения кнопкой «Открыть файл…».")
                                     .arg(places.join(QLatin1Char('\n'))));
        notFoundNotice_->show();
        folderChoice_->setEnabled(false);
        folderPath_->hide();
        refill();
        openFolderButton_->setFocus();
        return;
    }
    selectFolder(preselected);
}

// Creates every widget, the layout, the connections and the default callbacks. It must run before
// addFolderChoice, selectFolder or refill, which all use these widgets.
void CVeskLoadDlg::build()
{
    // home_ lets addFolderChoice shorten the paths it shows.
    home_ = GameFolderSearchPlaces::fromEnvironment().home;
    setWindowTitle(tr("Загрузка игры"));
    setWindowIcon(appIcon(QStringLiteral("app")));

    folderChoice_ = new QComboBox(this);
    folderChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    folderChoice_->setMinimumContentsLength(30);
    auto* folderLabel = new QLabel(tr("Папка &игры:"), this);
    folderLabel->setBuddy(folderChoice_);
    openFolderButton_ = new QPushButton(tr("Открыть &папку…"), this);
    openFolderButton_->setAutoDefault(false);
    // The full path of the folder listed, to read or copy.
    folderPath_ = new QLineEdit(this);
    folderPath_->setReadOnly(true);
    folderPath_->setFrame(false);
    folderPath_->setFocusPolicy(Qt::ClickFocus);
    notFoundNotice_ = new QLabel(this);
    notFoundNotice_->setTextFormat(Qt::PlainText);
    notFoundNotice_->setWordWrap(true);
    notFoundNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notFoundNotice_->hide();

    savesButton_ = modeButton(tr("Сохраненные"), this);
    autosavesButton_ = modeButton(tr("Автосохраненные"), this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    description_ = new QLabel(this);
    description_->setTextFormat(Qt::PlainText);
    description_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description_->setWordWrap(true);
    // Room for five lines, so the layout does not jump as descriptions of different lengths are
    // shown.
    description_->setMinimumHeight(fontMetrics().height() * 5);

    skipped_ = new QLabel(this);
    skipped_->setTextFormat(Qt::PlainText);
    skipped_->setWordWrap(true);
    skipped_->hide();

    // What the last delete did, in words.
    deleteNotice_ = new QLabel(this);
    deleteNotice_->setTextFormat(Qt::PlainText);
    deleteNotice_->setWordWrap(true);
    deleteNotice_->hide();

    loadButton_ = new QPushButton(tr("Загрузить"), this);
    // As the default button, Load receives Enter anywhere in the dialog, because every other
    // button has autoDefault off.
    loadButton_->setDefault(true);
    deleteButton_ = new QPushButton(tr("Удалить"), this);
    deleteButton_->setAutoDefault(false);
    openFileButton_ = new QPushButton(tr("Открыть &файл…"), this);
    openFileButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(tr("Закрыть"), this);
    closeButton_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {loadButton_, deleteButton_, openFileButton_, closeButton_}) {
        // All four buttons share one minimum width, twice the width of the text "Загрузить" in the
        // dialog's font.
        b->setMinimumWidth(fontMetrics().horizontalAdvance(tr("Загрузить")) * 2);
        buttons->addWidget(b, 0, Qt::AlignHCenter);
    }

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderChoice_, 1);
    folderRow->addWidget(openFolderButton_);

    auto* grid = new QGridLayout;
    grid->addWidget(savesButton_, 0, 0);
    grid->addWidget(autosavesButton_, 0, 1);
    // The list spans rows 1 to 3 of the left column. On the right, the description sits in row 1,
    // stretching row 2 pushes the buttons down to row 3, and the notices span both columns below.
    // The columns share width 3:2.
    grid->addWidget(list_, 1, 0, 3, 1);
    grid->addWidget(description_, 1, 1);
    grid->setRowStretch(2, 1);
    grid->addLayout(buttons, 3, 1);
    grid->addWidget(deleteNotice_, 4, 0, 1, 2);
    grid->addWidget(skipped_, 5, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(folderPath_);
    layout->addWidget(notFoundNotice_);
    layout->addLayout(grid, 1);
    // Wide enough for typical save titles and game-folder paths without a
    // horizontal scroll bar.
    resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 30);
    // Where the user last left it.
    restoreGeometry(QSettings().value(QLatin1String(kGeometryKey)).toByteArray());

    // FillList blocks this signal while it fills the list and calls UpdateDescription once itself.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateDescription(); });
    // A double click loads, as "Загрузить" does; Enter reaches that default
    // button.
    connect(list_, &QListWidget::itemDoubleClicked, this, &CVeskLoadDlg::OnLoad);
    connect(savesButton_, &QPushButton::clicked, this, [this] { FillList(kSavesFolderName); });
    connect(autosavesButton_, &QPushButton::clicked, this, [this] { FillList(kAutosavesFolderName); });
    connect(loadButton_, &QPushButton::clicked, this, &CVeskLoadDlg::OnLoad);
    connect(deleteButton_, &QPushButton::clicked, this, &CVeskLoadDlg::OnDelete);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(openFolderButton_, &QPushButton::clicked, this, &CVeskLoadDlg::OnOpenFolder);
    connect(openFileButton_, &QPushButton::clicked, this, &CVeskLoadDlg::OnOpenFile);
    // activated is emitted only for the user's own choice, not for setCurrentIndex, so a
    // preselection by the constructor is not remembered.
    connect(folderChoice_, &QComboBox::activated, this, [this](int index) {
        selectFolder(index);
        rememberGameFolder(folderChoice_->itemData(index).toString());
    });

    confirmDelete = [this](const QString& title) {
        // No is the default answer, so Enter does not move a save to the trash.
        return showMessageBox(this, QMessageBox::Question, windowTitle(),
                              tr("Переместить сохранение «%1» в корзину?").arg(title),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    deleteFailed = [this](const QString& message) {
        showMessageBox(this, QMessageBox::Warning, windowTitle(), message);
    };
    pickFolder = [this] {
        return QFileDialog::getExistingDirectory(this, tr("Папка игры"),
                                                 folder_.isEmpty() ? QDir::homePath() : folder_);
    };
    // folder_ already ends in '/', so appending the sub-folder name gives a path inside the game
    // folder.
    pickFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("Открыть сохранение"),
                                            folder_.isEmpty() ? QDir::homePath()
                                                              : folder_ + QLatin1String(kSavesFolderName),
                                            tr("Сохранения (*.sav);;Все файлы (*)"));
    };

    // Checked before anything is listed, so the first refill shows the saves and not the
    // autosaves.
    savesButton_->setChecked(true);
}

// Adds one entry to the folder choice. Its text is "origin — details", its data is the folder
// path, and its tooltip is the readable path.
void CVeskLoadDlg::addFolderChoice(const GameFolder& folder)
{
    QString details;
    // newest is read as seconds since the epoch only when there is at least one save.
    if (folder.saveCount > 0)
        details = tr("сохранений: %1, последнее %2")
                      .arg(folder.saveCount)
                      .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(folder.newest),
                                              QStringLiteral("dd.MM.yyyy HH:mm")));
    else
        details = tr("сохранений нет");
    QString origin = originDescription(folder.origin, pathToQt(home_));
    // Prefixes and libraries tell their folders apart; a folder the user
    // named is shown as named; the game folders found elsewhere (all called
    // "Веск") get the folder they lie in. The full path is shown under the choice.
    switch (folder.origin.kind) {
    case GameFolderOrigin::winePrefix:
    case GameFolderOrigin::proton:
    case GameFolderOrigin::steamGame: break;
    case GameFolderOrigin::given:
    case GameFolderOrigin::remembered: origin += QStringLiteral(" ") + shownPath(folder.path, home_); break;
    case GameFolderOrigin::documents: {
        // For a documents folder the last path part is dropped: for "/home/u/Documents/Веск" the
        // text shows "/home/u/Documents". A path without '/' is shown whole.
        const size_t slash = folder.path.find_last_of('/');
        origin += QStringLiteral(" ")
            + shownPath(slash == std::string::npos ? folder.path : folder.path.substr(0, slash), home_);
        break;
    }
    }
    const QString path = pathToQt(folder.path);
    folderChoice_->addItem(QStringLiteral("%1 — %2").arg(origin, details), path);
    folderChoice_->setItemData(folderChoice_->count() - 1, readablePath(path), Qt::ToolTipRole);
}

// An index out of range, such as -1 from an empty combo box, changes nothing. Otherwise it undoes
// the not-found state the search constructor may have set and refills in the current mode.
void CVeskLoadDlg::selectFolder(int index)
{
    if (index < 0 || index >= folderChoice_->count())
        return;
    folderChoice_->setCurrentIndex(index);
    folder_ = folderChoice_->itemData(index).toString();
    folderPath_->setText(readablePath(folder_));
    // Puts the cursor at the start, so a long path shows its beginning.
    folderPath_->setCursorPosition(0);
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    notFoundNotice_->hide();
    folderChoice_->setEnabled(true);
    folderPath_->show();
    refill();
}

// Lists again in whichever mode button is checked, so switching folders keeps the user's choice of
// saves or autosaves.
void CVeskLoadDlg::refill()
{
    FillList(autosavesButton_->isChecked() ? kAutosavesFolderName : kSavesFolderName);
}

void CVeskLoadDlg::ShowFolder(const QString& picked)
{
    // A pick of a "Save" or "Autosave" folder is turned into its game folder before the lookup.
    const QString folder = gameFolderOf(picked);
    // A folder already offered, perhaps under another name through links.
    const QByteArray bytes = qtToPath(folder);
    int index = folderChoice_->findData(folder);
    // The loop stops at the first match. It is skipped entirely when the folder does not exist,
    // since sameFile then has no file to compare with.
    for (int i = 0; index < 0 && platform::exists(bytes.constData()) && i < folderChoice_->count(); ++i)
        if (platform::sameFile(qtToPath(folderChoice_->itemData(i).toString()).constData(), bytes.constData()))
            index = i;
    if (index < 0) {
        addFolderChoice(folderNamedByUser(folder, GameFolder::remembered));
        index = folderChoice_->count() - 1;
    }
    selectFolder(index);
    // Remembered even when the folder was already offered, so the next run offers it again.
    rememberGameFolder(folder);
}

void CVeskLoadDlg::OnOpenFolder()
{
    const QString picked = pickFolder();
    if (!picked.isEmpty())
        ShowFolder(picked);
}

void CVeskLoadDlg::OnOpenFile()
{
    const QString picked = pickFile();
    if (picked.isEmpty())
        return;
    // The document reads it and says why when it is not a save.
    chosen_.reset();
    chosenPath_ = QFileInfo(picked).absoluteFilePath();
    accept();
}

// Deletes the saves still owned by the list rows. A row detached by OnLoad holds a null pointer
// and is skipped.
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
    // Null both for a row outside the list and for a row whose save OnLoad has detached.
    return item ? reinterpret_cast<dSave*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void CVeskLoadDlg::clearList()
{
    while (list_->count() > 0) {
        // The save is deleted before its item, since saveAt reads the pointer from the item.
        delete saveAt(0);
        delete list_->takeItem(0);
    }
}

void CVeskLoadDlg::FillList(const char* subFolder)
{
    // Updates and signals are off while rows are removed and added, so currentRowChanged does not
    // update the description once for every row.
    list_->setUpdatesEnabled(false);
    {
        const QSignalBlocker quiet(list_);
        clearList();
    }
    // The note about a delete belongs to the list it was made in.
    deleteNotice_->hide();

    // The header alone; a file that is not a readable save is left out, one
    // that is not even a readable file is named below the list.
    SaveListing listing;
    if (!folder_.isEmpty())  // no game folder found or chosen yet
        listing = listSaves(qtToPathString(folder_) + subFolder);
    QStringList skipped;
    for (const auto& why : listing.unreadable)
        skipped << recordedReason(*why);
    skipped_->setText(skipped.join(QLatin1Char('\n')));
    skipped_->setVisible(!skipped.isEmpty());

    {
        const QSignalBlocker quiet(list_);
        for (std::unique_ptr<dSave>& owned : listing.saves) {
            // Ownership passes from the listing to the list row. From here only clearList,
            // OnDelete or OnLoad release this save.
            dSave* save = owned.release();
            auto* item = new QListWidgetItem(gameToQt(save->headerText));
            item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(save)));
            list_->addItem(item);
        }
        // The first row is selected, and a list given newest first starts on the newest save.
        if (list_->count() > 0)
            list_->setCurrentRow(0);
    }
    list_->setUpdatesEnabled(true);
    list_->repaint();
    // Needed because the signal that would call it was blocked while the row was set.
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
    // Describe writes the text into a local string, which is converted for display.
    rString text;
    save->Describe(text, true, catalogue_);
    description_->setText(gameToQt(text));
}

// Every way of closing (accept, reject, the window's close button) passes through done, so the
// geometry is always saved.
void CVeskLoadDlg::done(int result)
{
    QSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    QDialog::done(result);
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
    // chosenPath_ comes from the save's own sourcePath, so the caller opens the file the header
    // was read from.
    chosenPath_ = pathToQt(save->sourcePath.c_str());
    accept();
}

// Refuses the save open in the editor, asks the user, and then moves the file to the trash. The
// row goes in every case except a failed move of a file that still exists. Selection moves to the
// same row number or the new last one: deleting row 4 of 5 selects row 3, and deleting the only
// row leaves no selection and an empty description.
void CVeskLoadDlg::OnDelete()
{
    const int row = list_->currentRow();
    dSave* save = saveAt(row);
    if (save) {
        const QString file = pathToQt(save->sourcePath.c_str());
        const QString shownFile = readablePath(QDir::toNativeSeparators(file));
        // The comparison uses sameFile on both paths rather than comparing strings.
        if (!openSave_.isEmpty() && platform::sameFile(save->sourcePath.c_str(), qtToPath(openSave_).constData())) {
            deleteFailed(tr("Сейв %1 открыт в редакторе, его нельзя удалить.").arg(shownFile));
            list_->setFocus();
            return;
        }
        const QString title = list_->item(row)->text();
        if (!confirmDelete(title)) {
            list_->setFocus();
            return;
        }
        // Into the desktop's trash, from where the user can bring it back.
        // Where there is none the file stays: deleting it for good is not
        // what the user agreed to.
        const bool vanished = !platform::exists(save->sourcePath.c_str());
        if (vanished) {
            deleteNotice_->setText(tr("Файла сохранения «%1» уже нет на диске (%2): его удалили или "
                                      "переместили, пока был открыт этот список.")
                                       .arg(title, shownFile));
        } else if (moveFileToDesktopTrash(file)) {
            deleteNotice_->setText(tr("Сохранение «%1» перемещено в корзину.").arg(title));
        } else if (platform::exists(save->sourcePath.c_str())) {
            deleteNotice_->hide();
            // A name that is not UTF-8 is refused before the trash is asked
            // (it could spell the name wrongly): that, not the trash, is why.
            deleteFailed(holdsRawBytes(file)
                             ? tr("Не удалось переместить файл %1 в корзину: его имя не в кодировке UTF-8, "
                                  "а корзина принимает только такие имена. Файл не удалён.")
                                   .arg(shownFile)
                             : tr("Не удалось переместить файл %1 в корзину: для этой папки корзины нет "
                                  "или она недоступна. Файл не удалён.")
                                   .arg(shownFile));
            list_->setFocus();
            return;
        } else {
            deleteNotice_->setText(tr("Файла сохранения «%1» уже нет на диске (%2).").arg(title, shownFile));
        }
        // The notice is shown here and hidden again by the next FillList.
        deleteNotice_->show();
        // The save is deleted before its row; signals stay blocked so the description is updated
        // once, after the new row is set.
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

/*
 * Builds the About dialog: the application icon at 32 pixels beside a line naming the version from
 * appidentity, and one OK button that accepts the dialog.
 */
#include "aboutdlg.h"

#include "appicons.h"
#include "appidentity.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("О программе VeskSaveEditor"));
    auto* icon = new QLabel(this);
    icon->setPixmap(appIcon(QStringLiteral("app")).pixmap(32, 32));
    auto* text = new QLabel(tr("VeskSaveEditor, версия %1").arg(QLatin1String(appidentity::kVersion)), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    // Top alignment keeps the icon level with the first line of text instead of centred beside it.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The fixed size constraint sizes the window to its contents and stops the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

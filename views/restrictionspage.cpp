/*
 * Two combo boxes show whether a named global variable allows or forbids something. A user choice
 * goes to document_.setRestrictionAllowed, and the lists then reload from the model. Any document
 * change to the globals list reloads both. loaded_ stays false until the first reload, and
 * filling_ keeps index changes made while reloading from becoming edits.
 */
#include "restrictionspage.h"

#include "editingdocument.h"
#include "locationrules.h"
#include "pagefactory.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

CRestrictionsPage::CRestrictionsPage(dVarList& globals, CEditingDocument& document, QWidget* parent)
    : QWidget(parent), globals_(globals), document_(document)
{
    // The window colour of the other pages, not the lighter face of the tab
    // that holds it.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    globalMap_ = addList(QStringLiteral("Доступ к глобальной карте"), kGlobalMapVariable, 0);
    mapMovement_ = addList(QStringLiteral("Переход между районами"), kMapMovementVariable, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    // Changes to other variable lists, or any change before the first reload, are ignored.
    auto refresh = [this](dVarList* list) {
        if (list == &globals_ && loaded_)
            reload();
    };
    connect(&document_, &CEditingDocument::variableChanged, this, refresh);
    connect(&document_, &CEditingDocument::variableInserted, this, refresh);
    connect(&document_, &CEditingDocument::variableRemoved, this, refresh);
}

QComboBox* CRestrictionsPage::addList(const QString& label, const char* variableName, int row)
{
    auto* list = new QComboBox(this);
    list->addItem(QStringLiteral("Запрещен"));
    list->addItem(QStringLiteral("Разрешен"));
    // No item is selected until the model has been read.
    list->setCurrentIndex(-1);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(list);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(caption, row, 0);
    grid->addWidget(list, row, 1);
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, list, variableName, label] { chosen(list, variableName, label); });
    return list;
}

void CRestrictionsPage::chosen(QComboBox* list, const char* variableName, const QString& label)
{
    // An index of -1 stands for a variable the save lacks, and it is not a choice.
    if (filling_ || !loaded_ || list->currentIndex() < 0)
        return;
    document_.setRestrictionAllowed(globals_, variableName, list->currentIndex() == allowed, label);
    // The model decides what the list shows (it may lack the variable).
    reload();
}

void CRestrictionsPage::showRestriction(QComboBox* list, const char* variableName)
{
    const std::optional<bool> allowedNow = restrictionAllowed(globals_, variableName);
    // The item index equals the Choice value; a missing variable clears the selection.
    list->setCurrentIndex(allowedNow ? (*allowedNow ? allowed : forbidden) : -1);
    // A variable the save does not have cannot be set here.
    list->setEnabled(allowedNow.has_value());
}

void CRestrictionsPage::reload()
{
    // filling_ guards both index changes, so chosen() ignores them.
    filling_ = true;
    showRestriction(mapMovement_, kMapMovementVariable);
    showRestriction(globalMap_, kGlobalMapVariable);
    filling_ = false;
    loaded_ = true;
}

CEditorPage* createRestrictionsPage(dVarList& globals, CEditingDocument& document, QWidget* parent)
{
    return new CRestrictionsPage(globals, document, parent);
}

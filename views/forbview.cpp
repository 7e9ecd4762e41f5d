#include "forbview.h"

#include "locationrules.h"
#include "pagefactory.h"
#include "rcollection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

CForbView::CForbView(dVarList& globals, CPageHost& host, QWidget* parent)
    : QWidget(parent), globals_(globals), host_(host)
{
    auto* grid = new QGridLayout(this);
    globalMap_ = addList(QStringLiteral("Доступ к глобальной карте"), 0);
    mapMovement_ = addList(QStringLiteral("Переход между районами"), 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

QComboBox* CForbView::addList(const QString& label, int row)
{
    auto* list = new QComboBox(this);
    list->addItem(QStringLiteral("Запрещен"));
    list->addItem(QStringLiteral("Разрешен"));
    list->setCurrentIndex(-1);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(list);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(caption, row, 0);
    grid->addWidget(list, row, 1);
    connect(list, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            host_.markModified();
    });
    return list;
}

void CForbView::addManagedNames(rCollection& names) const
{
    names.add(new rString(kMapMovementVariable));
    names.add(new rString(kGlobalMapVariable));
}

void CForbView::showRestriction(QComboBox* list, const char* variableName)
{
    // A variable the save does not have leaves its list as it was.
    if (const std::optional<bool> allowedNow = restrictionAllowed(globals_, variableName))
        list->setCurrentIndex(*allowedNow ? allowed : forbidden);
}

void CForbView::reload()
{
    loaded_ = false;
    filling_ = true;
    showRestriction(mapMovement_, kMapMovementVariable);
    showRestriction(globalMap_, kGlobalMapVariable);
    filling_ = false;
    loaded_ = true;
}

void CForbView::writeRestriction(QComboBox* list, const char* variableName)
{
    // A list without a selection has nothing to say: the variable was absent
    // when the page was read, and one that appeared since (added on the
    // variables page) keeps the value it was given there.
    if (list->currentIndex() < 0)
        return;
    storeRestriction(globals_, variableName, list->currentIndex() == allowed);
}

void CForbView::store()
{
    if (!loaded_)
        return;
    writeRestriction(mapMovement_, kMapMovementVariable);
    writeRestriction(globalMap_, kGlobalMapVariable);
}

CLocationPage* createRestrictionsPage(dVarList& globals, CPageHost& host, QWidget* parent)
{
    return new CForbView(globals, host, parent);
}

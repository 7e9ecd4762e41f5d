/*
 * Builds the page of one city from its settings entry: each token that the location table places
 * on this city's form gets a checkable button in its grid cell. reload sets each button from its
 * global variable, and store writes the buttons back. loaded_ keeps store and the click handler
 * idle until the first reload has run. A click relabels the buttons and marks the document
 * modified through the host.
 */
#include "locview.h"

#include "gametext.h"
#include "locationbutton.h"
#include "locationrules.h"
#include "locationtable.h"
#include "pagefactory.h"
#include "rinifile.h"

#include <QEvent>
#include <QGridLayout>

#include <algorithm>

namespace {
// The two line breaks set the state below the location's name on the button's label.
const QString kOpen = QStringLiteral("\n\nдоступно");
const QString kClosed = QStringLiteral("\n\nНЕДОСТУПНО");
} // namespace

CLocView* CLocView::create(const rIniEntry& city, dVarList& globals, CPageHost& host, QWidget* parent)
{
    const char* form = findCityForm(city.c_str());
    // A city whose key names no form gets no page, and the caller adds none.
    return form ? new CLocView(city, form, globals, host, parent) : nullptr;
}

CLocView::CLocView(const rIniEntry& city, const char* form, dVarList& globals, CPageHost& host,
                   QWidget* parent)
    : QScrollArea(parent), globals_(globals), host_(host)
{
    for (const rString& token : splitCityTokens(city.value.c_str())) {
        const LocationCell* cell = findLocation(token.c_str());
        // Tokens the table does not know, and tokens whose button is on
        // another city's form, have no button here.
        if (!cell || rString(cell->form).compareNoCase(form) != 0)
            continue;
        // A token listed twice would put two buttons on one cell.
        if (std::any_of(locations_.begin(), locations_.end(), [&](const Location& l) { return l.cell == cell; }))
            continue;
        addLocation(city, token, *cell);
    }
    layOutButtons();
}

void CLocView::addLocation(const rIniEntry& city, const rString& token, const LocationCell& cell)
{
    auto* button = new CLocationButton;
    // clicked comes only from the user and not from setChecked in reload, so only the user's
    // toggles mark the document modified.
    connect(button, &QPushButton::clicked, this, [this] {
        if (!loaded_)
            return;
        refreshLabels();
        host_.markModified();
    });
    locations_.push_back({token, locationVariableName(city.c_str(), token.c_str()), button, &cell});
}

void CLocView::layOutButtons()
{
    auto* map = new QWidget;
    grid_ = new QGridLayout(map);
    grid_->setSpacing(0);
    // The stretch in row and column kFormCells takes up spare room, keeping the five-by-five cells
    // packed at the top left.
    grid_->setColumnStretch(kFormCells, 1);
    grid_->setRowStretch(kFormCells, 1);
    for (const Location& location : locations_)
        grid_->addWidget(location.button, location.cell->row(), location.cell->column());
    sizeButtons();
    setWidget(map);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

void CLocView::sizeButtons()
{
    QStringList labels;
    for (const Location& location : locations_)
        labels << locationName(location.token) + kOpen << locationName(location.token) + kClosed;
    const int side = CLocationButton::sideFor(font(), labels);
    // Every cell of the form keeps its place, so that the buttons stand where
    // the districts lie on the city's map.
    for (int i = 0; i < kFormCells; ++i) {
        grid_->setColumnMinimumWidth(i, side);
        grid_->setRowMinimumHeight(i, side);
    }
    for (const Location& location : locations_)
        location.button->setFixedSize(side, side);
}

void CLocView::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // grid_ stays null until layOutButtons has run; after that, a new font resizes the buttons and
    // the cells.
    if (event->type() == QEvent::FontChange && grid_)
        sizeButtons();
}

QString CLocView::locationName(const rString& token)
{
    // The name comes from the settings section "locations" under the token; a token without an
    // entry yields an empty name, leaving only the state on the label.
    return gameToQt(applicationSettings().getValue("locations", token.c_str(), rString()));
}

void CLocView::refreshLabels()
{
    for (const Location& location : locations_)
        location.button->setText(locationName(location.token) + (location.button->isChecked() ? kOpen : kClosed));
}

void CLocView::addManagedNames(rCollection& names) const
{
    for (const Location& location : locations_)
        names.add(new rString(location.variableName));
}

void CLocView::reload()
{
    loaded_ = false;
    for (const Location& location : locations_)
        location.button->setChecked(isLocationOpen(globals_, location.variableName.c_str()));
    loaded_ = true;
    refreshLabels();
}

void CLocView::store()
{
    // A page that was never reloaded writes nothing, so its unpressed buttons cannot mark every
    // district closed.
    if (!loaded_)
        return;
    for (const Location& location : locations_)
        storeLocationState(globals_, location.variableName.c_str(), location.button->isChecked());
}

CLocationPage* createCityPage(const rIniEntry& city, dVarList& globals, CPageHost& host, QWidget* parent)
{
    return CLocView::create(city, globals, host, parent);
}

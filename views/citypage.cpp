/*
 * Builds the page for one city. The constructor keeps each token in the city's entry that has a
 * cell on this city's form, gives it a toggle button at that cell's row and column in a grid, and
 * places a legend above the map. The buttons hold no state of their own. reload reads their
 * checked state from the global variables, and a click asks the document to change the variable.
 * The document's variable signals then call reload again. Font changes resize the buttons and
 * redraw the legend marks.
 */
#include "citypage.h"

#include "editingdocument.h"
#include "gametext.h"
#include "locationbutton.h"
#include "locationrules.h"
#include "locationtable.h"
#include "pagefactory.h"
#include "rinifile.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The state line under a district's name, in the interface language.
QString stateLine(bool open)
{
    // The blank line puts the state below the district name, and sizeButtons measures both
    // versions of this line.
    return QStringLiteral("\n\n") + (open ? CCityPage::tr("доступно") : CCityPage::tr("НЕДОСТУПНО"));
}
}  // namespace

CCityPage* CCityPage::create(const rIniEntry& city, dVarList& globals, CEditingDocument& document, QWidget* parent)
{
    // The result of findCityForm decides whether a page exists at all. A city key with no form
    // gives null, and no page is created.
    const char* form = findCityForm(city.c_str());
    return form ? new CCityPage(city, form, globals, document, parent) : nullptr;
}

CCityPage::CCityPage(const rIniEntry& city, const char* form, dVarList& globals, CEditingDocument& document,
                     QWidget* parent)
    : QScrollArea(parent), globals_(globals), document_(document)
{
    // Tokens are kept in the order the city's value lists them, so locations_ follows that order.
    for (const rString& token : splitCityTokens(city.value.c_str())) {
        const LocationCell* cell = findLocation(token.c_str());
        // Tokens the table does not know, and tokens whose button is on
        // another city's form, have no button here.
        if (!cell || rString(cell->form()).compareNoCase(form) != 0)
            continue;
        // A token listed twice would put two buttons on one cell.
        if (std::any_of(locations_.begin(), locations_.end(), [&](const Location& l) { return l.cell == cell; }))
            continue;
        addLocation(city, token, *cell);
    }
    // The layout waits until every location is known, because the grid and the shared button size
    // depend on the whole list.
    layOutButtons();
    // Any change of the global variables may concern a district: an edit on
    // the variables page, a rename, an undo.
    connect(&document_, &CEditingDocument::variableChanged, this, &CCityPage::variablesChanged);
    connect(&document_, &CEditingDocument::variableInserted, this, &CCityPage::variablesChanged);
    connect(&document_, &CEditingDocument::variableRemoved, this, &CCityPage::variablesChanged);
}

void CCityPage::variablesChanged(dVarList* list)
{
    // Signals for other lists are ignored. Before the first reload (initialUpdate), nothing is
    // refreshed, because that reload will read the variables anyway.
    if (list == &globals_ && loaded_)
        reload();
}

void CCityPage::clicked(const Location& location)
{
    // A click before the first reload does not touch the model.
    if (!loaded_)
        return;
    // The button has toggled itself; the model decides what it shows.
    document_.setLocationOpen(globals_, location.variableName, location.button->isChecked(),
                              locationName(location.token));
    // reload also runs when the document pushed no command, so a button that toggled without
    // changing the model is set back and its label redrawn.
    reload();
}

void CCityPage::addLocation(const rIniEntry& city, const rString& token, const LocationCell& cell)
{
    auto* button = new CLocationButton;
    const size_t index = locations_.size();
    // The lambda captures the location's index rather than a pointer or reference, because
    // push_back may reallocate locations_ while later locations are added.
    connect(button, &QPushButton::clicked, this, [this, index] { clicked(locations_[index]); });
    // The button gets no parent here; adding it to the grid in layOutButtons gives it one.
    locations_.push_back({token, locationVariableName(city.c_str(), token.c_str()), button, &cell});
}

QWidget* CCityPage::makeLegend()
{
    auto* legend = new QWidget;
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    // The marks are empty labels, filled by refreshLegendMarks so they can be redrawn when the
    // font changes.
    openMark_ = new QLabel;
    closedMark_ = new QLabel;
    row->addWidget(openMark_);
    row->addWidget(new QLabel(tr("доступно")));
    row->addSpacing(fontMetrics().averageCharWidth() * 2);
    row->addWidget(closedMark_);
    row->addWidget(new QLabel(tr("недоступно")));
    row->addSpacing(fontMetrics().averageCharWidth() * 2);
    row->addWidget(new QLabel(tr("— нажмите, чтобы открыть или закрыть район")));
    row->addStretch(1);
    return legend;
}

void CCityPage::refreshLegendMarks()
{
    // Each mark is one line of the page's font high, drawn at the screen's device pixel ratio.
    const int side = fontMetrics().height();
    openMark_->setPixmap(CLocationButton::stateMark(true, side, devicePixelRatio()));
    closedMark_->setPixmap(CLocationButton::stateMark(false, side, devicePixelRatio()));
}

void CCityPage::layOutButtons()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    legend_ = makeLegend();
    refreshLegendMarks();
    column->addWidget(legend_);
    auto* map = new QWidget;
    column->addWidget(map, 1);
    grid_ = new QGridLayout(map);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    // Row and column kFormCells lie just past the form's cells, so spare space gathers to the
    // right and below, and the cells keep their minimum size.
    grid_->setColumnStretch(kFormCells, 1);
    grid_->setRowStretch(kFormCells, 1);
    for (const Location& location : locations_)
        grid_->addWidget(location.button, location.cell->row(), location.cell->column());
    sizeButtons();
    setWidget(content);
    // The content grows with the viewport, and scroll bars appear when the viewport is smaller
    // than the cells' minimum sizes.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

void CCityPage::sizeButtons()
{
    QStringList labels;
    for (const Location& location : locations_)
        labels << locationName(location.token) + stateLine(true) << locationName(location.token) + stateLine(false);
    // All buttons share one side length, which is also the minimum size of every row and column.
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

void CCityPage::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // grid_ is null until layOutButtons has run, so a font change before that has nothing to
    // resize.
    if (event->type() == QEvent::FontChange && grid_) {
        sizeButtons();
        refreshLegendMarks();
    }
}

QString CCityPage::locationName(const rString& token) const
{
    return gameToQt(document_.catalogue().locationName(token.c_str()));
}

void CCityPage::refreshLabels()
{
    for (const Location& location : locations_)
        location.button->setText(locationName(location.token) + stateLine(location.button->isChecked()));
}

void CCityPage::reload()
{
    // loaded_ becomes true only after every button matches the variables. From then on, clicks and
    // variable signals are acted on.
    loaded_ = false;
    for (const Location& location : locations_)
        location.button->setChecked(isLocationOpen(globals_, location.variableName.c_str()));
    loaded_ = true;
    refreshLabels();
}

CEditorPage* createCityPage(const rIniEntry& city, dVarList& globals, CEditingDocument& document, QWidget* parent)
{
    // The factory entry point. Like create, it returns null for a city with no form.
    return CCityPage::create(city, globals, document, parent);
}

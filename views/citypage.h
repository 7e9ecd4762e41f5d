#pragma once
// CCityPage: the page of one city on the locations tab, a schematic map with a
// square toggle button per district. A pressed button is an open district.
// Each button stands for the global variable
// "global_disabled_<city>_<token>" (0 open, 1 closed); a click changes that
// variable at once, through the document, and the buttons follow every
// change of the global variables, wherever it was made.
#include "editorpage.h"
#include "rstring.h"

#include <QScrollArea>

#include <vector>

class CEditingDocument;
class CLocationButton;
class QGridLayout;
class QLabel;
class dVarList;
class rIniEntry;
struct LocationCell;

class CCityPage : public QScrollArea, public CEditorPage {
    Q_OBJECT
public:
    struct Location {
        rString token;
        rString variableName;
        CLocationButton* button;
        const LocationCell* cell;
    };

    // The page of a city of the settings file's section "cities"; null when
    // the city key names no form.
    static CCityPage* create(const rIniEntry& city, dVarList& globals, CEditingDocument& document,
                             QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void initialUpdate() override { reload(); }
    // Shows the buttons as the global variables are now.
    void reload();

    // The locations the page shows, in the order of the city's token list.
    const std::vector<Location>& locations() const { return locations_; }
    // The line above the map that tells what the marks mean and what a click
    // does.
    QWidget* legend() const { return legend_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    CCityPage(const rIniEntry& city, const char* form, dVarList& globals, CEditingDocument& document, QWidget* parent);
    void clicked(const Location& location);
    void variablesChanged(dVarList* list);
    void addLocation(const rIniEntry& city, const rString& token, const LocationCell& cell);
    void layOutButtons();
    // Sizes the buttons and the cells of the map for the page's font.
    void sizeButtons();
    void refreshLabels();
    QWidget* makeLegend();
    void refreshLegendMarks();
    QString locationName(const rString& token) const;

    dVarList& globals_;
    CEditingDocument& document_;
    std::vector<Location> locations_;
    QGridLayout* grid_ = nullptr;
    QWidget* legend_ = nullptr;
    QLabel* openMark_ = nullptr;
    QLabel* closedMark_ = nullptr;
    bool loaded_ = false;
};

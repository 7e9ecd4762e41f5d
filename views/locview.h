#pragma once
// CLocView: the page of one city on the locations tab, a schematic map with a
// square toggle button per district. A pressed button is an open district.
// Each button stands for the global variable
// "global_disabled_<city>_<token>" (0 open, 1 closed), which the page writes
// only when the main window stores the location pages.
#include "editorpage.h"
#include "rstring.h"

#include <QScrollArea>

#include <vector>

class CLocationButton;
class QGridLayout;
class dVarList;
class rIniEntry;
struct LocationCell;

class CLocView : public QScrollArea, public CLocationPage {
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
    static CLocView* create(const rIniEntry& city, dVarList& globals, CPageHost& host, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void initialUpdate() override { reload(); }
    void addManagedNames(rCollection& names) const override;
    void reload() override;
    void store() override;

    // The locations the page shows, in the order of the city's token list.
    const std::vector<Location>& locations() const { return locations_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    CLocView(const rIniEntry& city, const char* form, dVarList& globals, CPageHost& host, QWidget* parent);
    void addLocation(const rIniEntry& city, const rString& token, const LocationCell& cell);
    void layOutButtons();
    // Sizes the buttons and the cells of the map for the page's font.
    void sizeButtons();
    void refreshLabels();
    static QString locationName(const rString& token);

    dVarList& globals_;
    CPageHost& host_;
    std::vector<Location> locations_;
    QGridLayout* grid_ = nullptr;
    bool loaded_ = false;
};

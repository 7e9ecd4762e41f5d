#pragma once
// CForbView: the page "Общие ограничения" of the locations tab. Two drop-down
// lists show whether the player may open the global map and move between the
// districts of a city; the page writes them into their global variables only
// when the main window stores the location pages.
#include "editorpage.h"

class QComboBox;
class dVarList;

class CForbView : public QWidget, public CLocationPage {
    Q_OBJECT
public:
    // The items of both lists, in this order.
    enum Choice { forbidden = 0, allowed = 1 };

    CForbView(dVarList& globals, CPageHost& host, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void initialUpdate() override { reload(); }
    void addManagedNames(rCollection& names) const override;
    void reload() override;
    void store() override;

    QComboBox* globalMapList() const { return globalMap_; }
    QComboBox* mapMovementList() const { return mapMovement_; }

private:
    QComboBox* addList(const QString& label, int row);
    void showRestriction(QComboBox* list, const char* variableName);
    void writeRestriction(QComboBox* list, const char* variableName);

    dVarList& globals_;
    CPageHost& host_;
    QComboBox* globalMap_ = nullptr;
    QComboBox* mapMovement_ = nullptr;
    bool loaded_ = false;
    // Set while reload selects items, so that only the user's choices mark
    // the document modified.
    bool filling_ = false;
};

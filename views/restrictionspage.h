#pragma once
// CRestrictionsPage: the page "Общие ограничения" of the locations tab. Two
// drop-down lists show whether the player may open the global map and move
// between the districts of a city. A choice changes its global variable at
// once, through the document; the lists follow every change of those
// variables. A restriction whose variable the save lacks shows no choice and
// cannot be changed here: the page never creates the variable.
#include "editorpage.h"

class CEditingDocument;
class QComboBox;
class dVarList;

class CRestrictionsPage : public QWidget, public CEditorPage {
    Q_OBJECT
public:
    // The items of both lists, in this order.
    enum Choice { forbidden = 0, allowed = 1 };

    CRestrictionsPage(dVarList& globals, CEditingDocument& document, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void initialUpdate() override { reload(); }
    // Shows both lists as the global variables are now.
    void reload();

    QComboBox* globalMapList() const { return globalMap_; }
    QComboBox* mapMovementList() const { return mapMovement_; }

private:
    QComboBox* addList(const QString& label, const char* variableName, int row);
    void showRestriction(QComboBox* list, const char* variableName);
    void chosen(QComboBox* list, const char* variableName, const QString& label);

    dVarList& globals_;
    CEditingDocument& document_;
    QComboBox* globalMap_ = nullptr;
    QComboBox* mapMovement_ = nullptr;
    bool loaded_ = false;
    // Set while the page shows the model, so that only the user's choices
    // become edits.
    bool filling_ = false;
};

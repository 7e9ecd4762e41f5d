#pragma once
// CPersView: the character sheet of one character on the "Партия" tab. It
// edits money, level, experience, points, attributes, skills, traits and
// abilities of one dPers in place, on every keystroke and click, and shows
// beside them the effective values that follow from them.
#include "dpers.h"
#include "editorpage.h"
#include "persfields.h"

#include <QScrollArea>

#include <functional>
#include <vector>

class CNumberField;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class CPersView : public QScrollArea, public CEditorPage {
    Q_OBJECT
public:
    // Shows a message about a rejected entry; a message box unless replaced.
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
    static const QString kInvalidNumberMessage;

    CPersView(dPers& pers, CPageHost& host, QWidget* parent = nullptr);
    ~CPersView() override;

    QWidget* widget() override { return this; }
    // Fills the sheet from the character; only after this do edits count.
    void initialUpdate() override;

    void setMessageSink(MessageSink sink) { message_ = std::move(sink); }

    // The controls, for the main window's keyboard handling and for tests.
    CNumberField* generalField(int general) const { return general_[general]; }
    CNumberField* attributeField(dPers::Attribute attribute) const { return attributes_[attribute]; }
    CNumberField* skillField(int skill) const { return skills_[skill]; }
    QLabel* skillLabel(int skill) const { return skillLabels_[skill]; }
    QLineEdit* skillEffectiveness(int skill) const { return skillEffects_[skill]; }
    QLineEdit* effectiveStrength() const { return effectiveStrength_; }
    QLineEdit* effectiveImpressiveness() const { return effectiveImpressiveness_; }
    QLineEdit* effectiveHealth() const { return effectiveHealth_; }
    QCheckBox* traitBox(int trait) const { return traits_[trait]; }
    QCheckBox* abilityBox(int ability) const { return abilities_[ability]; }

private:
    struct NumberBinding {
        CNumberField* edit;
        int32_t* field;
    };
    struct FlagBinding {
        QCheckBox* box;
        uint8_t* flag;
    };

    void addGroup(QGridLayout* sheet, const QString& title, int row, int column, int columnSpan,
                  QGridLayout*& body);
    void buildGeneral(QGridLayout* body);
    void buildAttributes(QGridLayout* body);
    void buildSkills(QGridLayout* body);
    void buildTraits(QGridLayout* body);
    void buildAbilities(QGridLayout* body);
    CNumberField* bindNumber(bool steppable, int32_t& field);
    QCheckBox* bindFlag(const QString& label, uint8_t& flag);
    QLineEdit* addEffectiveField();

    void fill();
    void showEffective();
    void numberEdited(const NumberBinding& binding);
    void numberFinished(const NumberBinding& binding);
    void flagClicked(const FlagBinding& binding);
    void rejectEntry(const NumberBinding& binding);

    dPers& pers_;
    CPageHost& host_;
    MessageSink message_;
    // False until the sheet was filled: filling is not an edit.
    bool initialised_ = false;

    std::vector<NumberBinding> numbers_;
    std::vector<FlagBinding> flags_;
    CNumberField* general_[persGeneralCount] = {};
    CNumberField* attributes_[dPers::attributeCount] = {};
    CNumberField* skills_[dPers::kSkills] = {};
    QLabel* skillLabels_[dPers::kSkills] = {};
    QLineEdit* skillEffects_[dPers::kSkills] = {};
    QLineEdit* effectiveStrength_ = nullptr;
    QLineEdit* effectiveImpressiveness_ = nullptr;
    QLineEdit* effectiveHealth_ = nullptr;
    QCheckBox* traits_[dPers::kTraits] = {};
    QCheckBox* abilities_[dPers::kAbilities] = {};
};

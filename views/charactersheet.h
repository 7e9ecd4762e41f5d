#pragma once
// CCharacterSheet: the character sheet of one character on the "Партия" tab. It
// edits money, level, experience, points, attributes, skills, traits and
// abilities of one dPers through the document, on every keystroke and click
// (the keystrokes of one field merging into one command), and shows beside
// them the effective values that follow from them.
#include "dpers.h"
#include "editorpage.h"
#include "charactersheetlabels.h"

#include <QScrollArea>

#include <functional>
#include <vector>

class CEditingDocument;
class CNumberField;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class CCharacterSheet : public QScrollArea, public CEditorPage {
    Q_OBJECT
public:
    // Shows a message about a rejected entry; a message box unless replaced.
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
    static QString invalidNumberMessage();

    CCharacterSheet(dPers& pers, CEditingDocument& document, QWidget* parent = nullptr);
    ~CCharacterSheet() override;

    QWidget* widget() override { return this; }
    // Fills the sheet from the character; only after this do edits count.
    void initialUpdate() override;
    bool showField(const char* key) override;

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
        int field;  // CharacterField
        // The number the field held when the present typing began (the
        // document's typing session it began in), restored when an entry is
        // refused.
        uint32_t valueBeforeTyping = 0;
        int typingSession = -1;
    };
    struct FlagBinding {
        QCheckBox* box;
        int field;
    };

    void addGroup(QGridLayout* sheet, const QString& title, int row, int column, int columnSpan, QGridLayout*& body);
    void buildGeneral(QGridLayout* body);
    void buildAttributes(QGridLayout* body);
    void buildSkills(QGridLayout* body);
    void buildTraits(QGridLayout* body);
    void buildAbilities(QGridLayout* body);
    CNumberField* bindNumber(bool steppable, int field);
    QCheckBox* bindFlag(const QString& label, int field);
    QLineEdit* addEffectiveField(const QString& of);

    void fill();
    void showEffective();
    // The document changed a field of this character.
    void characterChanged(dPers* pers, int field);
    void numberEdited(NumberBinding& binding);
    void numberFinished(NumberBinding& binding);
    void flagClicked(const FlagBinding& binding);
    void rejectEntry(NumberBinding& binding);

    dPers& pers_;
    CEditingDocument& document_;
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

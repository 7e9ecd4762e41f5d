#include "charactersheet.h"

#include "editingdocument.h"
#include "effective.h"
#include "messagebox.h"
#include "numberfield.h"
#include "pagefactory.h"
#include "charactersheetlabels.h"
#include "language.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
constexpr int kAbilityColumns = 3;

// An effective value is a wrapped 32-bit sum; one that fell below zero reads
// as the negative number it is rather than as four billion.
QString effectiveText(uint32_t value)
{
    return QString::number(int32_t(value));
}

void showInvalidNumber(QWidget* parent, const QString& text)
{
    showMessageBox(parent, QMessageBox::Warning, QStringLiteral("VeskSaveEditor"), text);
}
}  // namespace

QString CCharacterSheet::invalidNumberMessage()
{
    return tr("Введите целое число от 0 до 4294967295. Прежнее значение восстановлено.");
}

CCharacterSheet::CCharacterSheet(dPers& pers, CEditingDocument& document, QWidget* parent)
    : QScrollArea(parent), pers_(pers), document_(document), message_(showInvalidNumber)
{
    auto* content = new QWidget;
    auto* sheet = new QGridLayout(content);
    sheet->setHorizontalSpacing(24);
    sheet->setVerticalSpacing(16);
    QGridLayout* body = nullptr;
    addGroup(sheet, tr("Общие параметры"), 0, 0, 1, body);
    buildGeneral(body);
    addGroup(sheet, tr("Атрибуты"), 0, 1, 1, body);
    buildAttributes(body);
    addGroup(sheet, tr("Навыки (развитие/эффективность)"), 1, 0, 1, body);
    buildSkills(body);
    addGroup(sheet, tr("Особенности"), 1, 1, 1, body);
    buildTraits(body);
    addGroup(sheet, tr("Умения"), 2, 0, 2, body);
    buildAbilities(body);
    sheet->setRowStretch(3, 1);
    sheet->setColumnStretch(2, 1);

    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    connect(&document_, &CEditingDocument::characterChanged, this, &CCharacterSheet::characterChanged);
}

CCharacterSheet::~CCharacterSheet()
{
    // Destroying a focused edit reports the end of its editing; the sheet
    // must not act on that any more.
    initialised_ = false;
    delete takeWidget();
}

void CCharacterSheet::addGroup(QGridLayout* sheet, const QString& title, int row, int column, int columnSpan,
                               QGridLayout*& body)
{
    auto* group = new QWidget;
    auto* stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    body = new QGridLayout;
    stack->addWidget(heading);
    stack->addWidget(line);
    stack->addLayout(body);
    stack->addStretch(1);
    sheet->addWidget(group, row, column, 1, columnSpan, Qt::AlignTop);
}

CNumberField* CCharacterSheet::bindNumber(bool steppable, int field)
{
    auto* edit = new CNumberField(steppable);
    const size_t index = numbers_.size();
    numbers_.push_back({edit, field});
    connect(edit, &CNumberField::edited, this, [this, index] { numberEdited(numbers_[index]); });
    connect(edit, &CNumberField::editingFinished, this, [this, index] { numberFinished(numbers_[index]); });
    return edit;
}

QCheckBox* CCharacterSheet::bindFlag(const QString& label, int field)
{
    auto* box = new QCheckBox(label);
    const size_t index = flags_.size();
    flags_.push_back({box, field});
    connect(box, &QCheckBox::clicked, this, [this, index] { flagClicked(flags_[index]); });
    return box;
}

QLineEdit* CCharacterSheet::addEffectiveField(const QString& of)
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reached with Tab too, so that the keyboard and a screen reader get to
    // the value.
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setAccessibleName(tr("%1: действующее значение").arg(of));
    // Computed values are not typed into; they look like it.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 12);
    return edit;
}

namespace {
QLabel* addLabel(QGridLayout* body, const QString& text, int row, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    // A screen reader names the field by its label.
    buddy->setAccessibleName(QString(text).remove(QRegularExpression(QStringLiteral("&(?!&)"))));
    body->addWidget(label, row, 0);
    return label;
}
}  // namespace

void CCharacterSheet::buildGeneral(QGridLayout* body)
{
    for (int i = 0; i < persGeneralCount; ++i) {
        general_[i] = bindNumber(kPersGeneral[i].steppable, kPersGeneral[i].field);
        addLabel(body, tr(kPersGeneral[i].label), i, general_[i]);
        body->addWidget(general_[i], i, 1);
    }
}

void CCharacterSheet::buildAttributes(QGridLayout* body)
{
    for (int i = 0; i < dPers::attributeCount; ++i) {
        const PersAttributeRow& row = kPersAttributes[i];
        CNumberField* edit = bindNumber(true, ::attributeField(row.attribute));
        attributes_[row.attribute] = edit;
        addLabel(body, gameTerm(row.label), i, edit)->setToolTip(gameTermTooltip(row.label));
        body->addWidget(edit, i, 1);
        if (!row.showsEffective)
            continue;
        QLineEdit* effective = addEffectiveField(gameTerm(row.label));
        body->addWidget(effective, i, 2);
        if (row.attribute == dPers::strength)
            effectiveStrength_ = effective;
        else if (row.attribute == dPers::health)
            effectiveHealth_ = effective;
        else
            effectiveImpressiveness_ = effective;
    }
}

void CCharacterSheet::buildSkills(QGridLayout* body)
{
    for (int k = 0; k < dPers::kSkills; ++k) {
        skills_[k] = bindNumber(true, ::skillField(k));
        skillLabels_[k] = addLabel(body, gameTerm(kPersSkills[k]), k, skills_[k]);
        skillLabels_[k]->setToolTip(gameTermTooltip(kPersSkills[k]));
        body->addWidget(skills_[k], k, 1);
        skillEffects_[k] = addEffectiveField(gameTerm(kPersSkills[k]));
        body->addWidget(skillEffects_[k], k, 2);
    }
}

void CCharacterSheet::buildTraits(QGridLayout* body)
{
    for (int i = 0; i < dPers::kTraits; ++i) {
        traits_[i] = bindFlag(gameTerm(kPersTraits[i]), traitField(i));
        traits_[i]->setToolTip(gameTermTooltip(kPersTraits[i]));
        body->addWidget(traits_[i], i, 0);
    }
}

void CCharacterSheet::buildAbilities(QGridLayout* body)
{
    // Column by column, so that the list reads downwards in index order.
    const int rows = (dPers::kAbilities + kAbilityColumns - 1) / kAbilityColumns;
    for (int i = 0; i < dPers::kAbilities; ++i) {
        abilities_[i] = bindFlag(gameTerm(kPersAbilities[i]), abilityField(i));
        abilities_[i]->setToolTip(gameTermTooltip(kPersAbilities[i]));
        body->addWidget(abilities_[i], i % rows, i / rows);
    }
    body->setHorizontalSpacing(24);
}

void CCharacterSheet::initialUpdate()
{
    initialised_ = false;
    fill();
    for (int k = 0; k < dPers::kSkills; ++k)
        skillLabels_[k]->setText(gameTerm(kPersSkills[k]) + (pers_.skillMarks[k] ? QStringLiteral(" *") : QString()));
    initialised_ = true;
}

void CCharacterSheet::fill()
{
    for (const NumberBinding& binding : numbers_)
        binding.edit->showValue(characterFieldValue(pers_, binding.field));
    for (const FlagBinding& binding : flags_)
        binding.box->setChecked(characterFieldValue(pers_, binding.field) != 0);
    showEffective();
}

void CCharacterSheet::characterChanged(dPers* pers, int field)
{
    if (pers != &pers_ || !initialised_)
        return;
    const uint32_t value = characterFieldValue(pers_, field);
    for (const NumberBinding& binding : numbers_) {
        if (binding.field != field)
            continue;
        // The field being typed into already shows this number (perhaps
        // with leading zeros): rewriting it would move the cursor.
        if (binding.edit->typedValue() != value)
            binding.edit->showValue(value);
    }
    for (const FlagBinding& binding : flags_)
        if (binding.field == field)
            binding.box->setChecked(value != 0);
    showEffective();
}

void CCharacterSheet::showEffective()
{
    const dEffective effective = computeEffective(pers_);
    effectiveStrength_->setText(effectiveText(effective.strength));
    effectiveImpressiveness_->setText(effectiveText(effective.impressiveness));
    effectiveHealth_->setText(effectiveText(effective.health));
    for (int k = 0; k < dPers::kSkills; ++k)
        skillEffects_[k]->setText(effectiveText(effective.skills[k]));
}

void CCharacterSheet::numberEdited(NumberBinding& binding)
{
    if (!initialised_)
        return;
    // The first keystroke of a typing session remembers what it started
    // from; an undo or a lost focus starts a new session.
    if (binding.typingSession != document_.typingSession()) {
        binding.typingSession = document_.typingSession();
        binding.valueBeforeTyping = characterFieldValue(pers_, binding.field);
    }
    // An empty field is allowed while the user retypes it; it is answered
    // when editing the field ends.
    if (binding.edit->text().isEmpty())
        return;
    const std::optional<uint32_t> value = binding.edit->typedValue();
    if (!value) {
        rejectEntry(binding);
        return;
    }
    document_.setCharacterField(pers_, binding.field, *value);
}

void CCharacterSheet::numberFinished(NumberBinding& binding)
{
    if (!initialised_)
        return;
    if (binding.edit->text().isEmpty())
        rejectEntry(binding);
    // Typing into this field is over: a later change is a new step to undo,
    // and Ctrl+Z undoes it on the document, not in the field's text.
    binding.edit->markTypingTakenIn();
    document_.endTyping();
}

void CCharacterSheet::rejectEntry(NumberBinding& binding)
{
    // The keystrokes before the refused one already reached the model: the
    // number of before the typing comes back, and with it the field's text.
    if (binding.typingSession == document_.typingSession())
        document_.setCharacterField(pers_, binding.field, binding.valueBeforeTyping);
    document_.endTyping();
    binding.edit->showValue(characterFieldValue(pers_, binding.field));
    if (message_)
        message_(this, invalidNumberMessage());
}

void CCharacterSheet::flagClicked(const FlagBinding& binding)
{
    if (!initialised_)
        return;
    document_.endTyping();
    document_.setCharacterField(pers_, binding.field, binding.box->isChecked() ? 1 : 0);
}

CEditorPage* createCharacterSheet(dPers& pers, CEditingDocument& document, QWidget* parent)
{
    return new CCharacterSheet(pers, document, parent);
}

bool CCharacterSheet::showField(const char* key)
{
    const int field = findCharacterField(key);
    QWidget* control = nullptr;
    for (const NumberBinding& binding : numbers_)
        if (binding.field == field)
            control = binding.edit;
    for (const FlagBinding& binding : flags_)
        if (binding.field == field)
            control = binding.box;
    if (!control)
        return false;
    ensureWidgetVisible(control);
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

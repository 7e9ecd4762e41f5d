/*
 * Builds a scrollable character sheet of five titled groups and binds each number edit and
 * checkbox to a field of one dPers through the numbers_ and flags_ tables. A user edit writes
 * straight into the model, marks the host modified and recomputes every effective value through
 * computeEffective. Nothing counts as an edit until initialUpdate has filled the sheet and set
 * initialised_. Text that is not a valid number makes the edit show the model's value again and
 * passes a message to the replaceable sink.
 */
#include "persview.h"

#include "effective.h"
#include "numberfield.h"
#include "pagefactory.h"
#include "persfields.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
// Columns of the abilities grid.
constexpr int kAbilityColumns = 3;

// An effective value is a wrapped 32-bit sum; one that fell below zero reads
// as the negative number it is rather than as four billion.
QString effectiveText(uint32_t value)
{
    // For example, 0xFFFFFFFB is shown as -5.
    return QString::number(int32_t(value));
}

void showInvalidNumber(QWidget* parent, const QString& text)
{
    // The default message sink: a warning box over the sheet.
    QMessageBox::warning(parent, QStringLiteral("VeskSaveEditor"), text);
}
} // namespace

const QString CPersView::kInvalidNumberMessage =
    QStringLiteral("Введите целое число от 0 до 4294967295. Прежнее значение восстановлено.");

// message_ starts as the warning box; setMessageSink can replace it, and an empty sink shows
// nothing.
CPersView::CPersView(dPers& pers, CPageHost& host, QWidget* parent)
    : QScrollArea(parent), pers_(pers), host_(host), message_(showInvalidNumber)
{
    auto* content = new QWidget;
    auto* sheet = new QGridLayout(content);
    sheet->setHorizontalSpacing(24);
    sheet->setVerticalSpacing(16);
    QGridLayout* body = nullptr;
    // addGroup hands back the new group's inner grid through body, and the next build call fills
    // it. Groups sit at (0,0), (0,1), (1,0), (1,1) and row 2 across two columns.
    addGroup(sheet, QStringLiteral("Общие параметры"), 0, 0, 1, body);
    buildGeneral(body);
    addGroup(sheet, QStringLiteral("Атрибуты"), 0, 1, 1, body);
    buildAttributes(body);
    addGroup(sheet, QStringLiteral("Навыки (развитие/эффективность)"), 1, 0, 1, body);
    buildSkills(body);
    addGroup(sheet, QStringLiteral("Особенности"), 1, 1, 1, body);
    buildTraits(body);
    addGroup(sheet, QStringLiteral("Умения"), 2, 0, 2, body);
    buildAbilities(body);
    // The empty row 3 and column 2 take any spare room, so the groups stay packed at the top left.
    sheet->setRowStretch(3, 1);
    sheet->setColumnStretch(2, 1);

    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

CPersView::~CPersView()
{
    // Destroying a focused edit reports the end of its editing; the sheet
    // must not act on that any more.
    initialised_ = false;
    // The content is deleted here rather than by the base class, so signals from the dying edits
    // reach a whole CPersView, which initialised_ now silences.
    delete takeWidget();
}

void CPersView::addGroup(QGridLayout* sheet, const QString& title, int row, int column, int columnSpan,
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
    // The grid has no parent until addLayout below adopts it.
    body = new QGridLayout;
    stack->addWidget(heading);
    stack->addWidget(line);
    stack->addLayout(body);
    stack->addStretch(1);
    sheet->addWidget(group, row, column, 1, columnSpan, Qt::AlignTop);
}

CNumberField* CPersView::bindNumber(bool steppable, int32_t& field)
{
    auto* edit = new CNumberField(steppable);
    // Handlers keep an index, not a reference: a later push_back may reallocate numbers_, and the
    // lookup happens at call time.
    const size_t index = numbers_.size();
    numbers_.push_back({edit, &field});
    connect(edit, &CNumberField::edited, this, [this, index] { numberEdited(numbers_[index]); });
    connect(edit, &CNumberField::editingFinished, this, [this, index] { numberFinished(numbers_[index]); });
    return edit;
}

QCheckBox* CPersView::bindFlag(const QString& label, uint8_t& flag)
{
    auto* box = new QCheckBox(label);
    const size_t index = flags_.size();
    flags_.push_back({box, &flag});
    // clicked comes only from the user, not from setChecked, so fill() does not raise it.
    connect(box, &QCheckBox::clicked, this, [this, index] { flagClicked(flags_[index]); });
    return box;
}

QLineEdit* CPersView::addEffectiveField()
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Tab skips these fields, but a click can still select the text to copy it.
    edit->setFocusPolicy(Qt::ClickFocus);
    // Computed values are not typed into; they look like it.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    // The width fits the longest 32-bit signed value plus a small margin.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 12);
    return edit;
}

namespace {
QLabel* addLabel(QGridLayout* body, const QString& text, int row, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    body->addWidget(label, row, 0);
    return label;
}
} // namespace

void CPersView::buildGeneral(QGridLayout* body)
{
    for (int i = 0; i < persGeneralCount; ++i) {
        // The accessor yields a reference into pers_, and bindNumber keeps its address.
        general_[i] = bindNumber(kPersGeneral[i].steppable, kPersGeneral[i].field(pers_));
        addLabel(body, kPersGeneral[i].label, i, general_[i]);
        body->addWidget(general_[i], i, 1);
    }
}

void CPersView::buildAttributes(QGridLayout* body)
{
    for (int i = 0; i < dPers::attributeCount; ++i) {
        const PersAttributeRow& row = kPersAttributes[i];
        // The grid row is i, but the model slot and the attributes_ index come from row.attribute.
        CNumberField* edit = bindNumber(true, pers_.attributes[row.attribute]);
        attributes_[row.attribute] = edit;
        addLabel(body, row.label, i, edit);
        body->addWidget(edit, i, 1);
        if (!row.showsEffective)
            continue;
        QLineEdit* effective = addEffectiveField();
        body->addWidget(effective, i, 2);
        // Rows without an effective value leave column 2 empty.
        if (row.attribute == dPers::strength)
            effectiveStrength_ = effective;
        else if (row.attribute == dPers::health)
            effectiveHealth_ = effective;
        else
            effectiveImpressiveness_ = effective;
    }
}

void CPersView::buildSkills(QGridLayout* body)
{
    for (int k = 0; k < dPers::kSkills; ++k) {
        skills_[k] = bindNumber(true, pers_.skills[k]);
        // The label is kept so that initialUpdate can add the skill's mark.
        skillLabels_[k] = addLabel(body, kPersSkills[k], k, skills_[k]);
        body->addWidget(skills_[k], k, 1);
        skillEffects_[k] = addEffectiveField();
        body->addWidget(skillEffects_[k], k, 2);
    }
}

void CPersView::buildTraits(QGridLayout* body)
{
    for (int i = 0; i < dPers::kTraits; ++i) {
        traits_[i] = bindFlag(kPersTraits[i], pers_.traits[i]);
        body->addWidget(traits_[i], i, 0);
    }
}

void CPersView::buildAbilities(QGridLayout* body)
{
    // Column by column, so that the list reads downwards in index order.
    const int rows = (dPers::kAbilities + kAbilityColumns - 1) / kAbilityColumns;
    for (int i = 0; i < dPers::kAbilities; ++i) {
        abilities_[i] = bindFlag(kPersAbilities[i], pers_.abilities[i]);
        // Each column is rows tall; with 39 abilities, rows is 13, so ability 14 lands in row 1,
        // column 1.
        body->addWidget(abilities_[i], i % rows, i / rows);
    }
    body->setHorizontalSpacing(24);
}

void CPersView::initialUpdate()
{
    // Cleared first, so a refill of a sheet that is already live is not taken for an edit.
    initialised_ = false;
    fill();
    for (int k = 0; k < dPers::kSkills; ++k)
        skillLabels_[k]->setText(QString(kPersSkills[k]) + (pers_.skillMarks[k] ? QStringLiteral(" *") : QString()));
    initialised_ = true;
}

void CPersView::fill()
{
    for (const NumberBinding& binding : numbers_)
        binding.edit->showValue(uint32_t(*binding.field));
    for (const FlagBinding& binding : flags_)
        binding.box->setChecked(*binding.flag != 0);
    showEffective();
}

void CPersView::showEffective()
{
    // All effective values are recomputed from the whole character after every change.
    const dEffective effective = computeEffective(pers_);
    effectiveStrength_->setText(effectiveText(effective.strength));
    effectiveImpressiveness_->setText(effectiveText(effective.impressiveness));
    effectiveHealth_->setText(effectiveText(effective.health));
    for (int k = 0; k < dPers::kSkills; ++k)
        skillEffects_[k]->setText(effectiveText(effective.skills[k]));
}

void CPersView::numberEdited(const NumberBinding& binding)
{
    if (!initialised_)
        return;
    // The document is marked modified even when the text then turns out empty or invalid.
    host_.markModified();
    // An empty field is allowed while the user retypes it; it is answered
    // when editing the field ends.
    if (binding.edit->text().isEmpty())
        return;
    const std::optional<uint32_t> value = binding.edit->typedValue();
    if (!value) {
        rejectEntry(binding);
        return;
    }
    // The model keeps the same 32 bits as a signed number.
    *binding.field = int32_t(*value);
    showEffective();
}

void CPersView::numberFinished(const NumberBinding& binding)
{
    // An empty field left at the end of editing is refused and refilled.
    if (initialised_ && binding.edit->text().isEmpty())
        rejectEntry(binding);
}

void CPersView::rejectEntry(const NumberBinding& binding)
{
    // The model is untouched; only the edit's text goes back to the stored value.
    binding.edit->showValue(uint32_t(*binding.field));
    if (message_)
        message_(this, kInvalidNumberMessage);
}

void CPersView::flagClicked(const FlagBinding& binding)
{
    if (!initialised_)
        return;
    host_.markModified();
    *binding.flag = binding.box->isChecked() ? 1 : 0;
    showEffective();
}

CEditorPage* createPersPage(dPers& pers, CPageHost& host, QWidget* parent)
{
    // The page factory's entry for the sheet; the host then calls initialUpdate.
    return new CPersView(pers, host, parent);
}

// SPDX-License-Identifier: MIT
#include "ui/settings/section_form.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

// Builds the frame of a settings section inside the owner widget and keeps its texts and its
// pending note up to date. The constructor lays out title, explanation and switch. The section
// then adds its rows, calls finishFields(), which places the grid and creates Apply and the labels
// around it, and last watchChanges(). Until finishFields() has run those pointers are null, so
// recheck() and showStatus() must not come earlier. Labels are registered with their keys and stay
// empty until retranslate(); the keys are kept as bare pointers and must outlive the form.
SectionForm::SectionForm(QWidget& owner, const Translator& translator, const char* titleKey,
                         const char* explanationKey)
    : owner_(owner)
    , translator_(translator)
    , titleKey_(titleKey)
    , column_(new QVBoxLayout(&owner))
    , grid_(new QGridLayout) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    addText("SectionTitle", titleKey);
    addText("SecondaryText", explanationKey);
    enabled_ = new ToggleSwitch(&owner);
    column_->addWidget(enabled_);
    grid_->setHorizontalSpacing(12);
}

QLineEdit* SectionForm::addField(const char* labelKey) {
    auto* field = new QLineEdit(&owner_);
    field->setMinimumWidth(fieldWidth * 2 / 3);
    field->setMaximumWidth(fieldWidth);
    addLabelled(labelKey, field);
    return field;
}

// An empty QGridLayout already reports one row, so the first field lands in row 1, not 0. To put
// more widgets beside the field, use the returned index rather than counting the rows.
int SectionForm::addLabelled(const char* labelKey, QWidget* field) {
    auto* label = new QLabel(&owner_);
    label->setBuddy(field);
    labels_.emplace_back(label, labelKey);
    const int row = grid_->rowCount();
    grid_->addWidget(label, row, 0);
    grid_->addWidget(field, row, 1);
    return row;
}

QLabel* SectionForm::addText(const char* objectName, const char* key) {
    auto* label = new QLabel(&owner_);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    column_->addWidget(label);
    labels_.emplace_back(label, key);
    return label;
}

void SectionForm::finishFields(int stretchColumn) {
    grid_->setColumnStretch(stretchColumn, 1); // labels and fields keep to the left, as lists do
    // The grid joins the column only here, below everything added so far; a later addText() ends
    // up under the status line.
    column_->addLayout(grid_);
    auto* applyRow = new QHBoxLayout;
    apply_ = new QPushButton(&owner_);
    apply_->setObjectName(QStringLiteral("FilledButton"));
    pending_ = new QLabel(&owner_);
    pending_->setObjectName(QStringLiteral("PendingText"));
    pending_->hide();
    labels_.emplace_back(pending_, trKey("not_applied_yet"));
    // Unlike the pending note, the problem and status labels are not registered in labels_, so
    // retranslate() leaves them alone and the section has to set their texts again.
    problem_ = new QLabel(&owner_);
    problem_->setObjectName(QStringLiteral("ProblemText"));
    problem_->setWordWrap(true);
    applyRow->addWidget(apply_);
    applyRow->addWidget(pending_);
    applyRow->addWidget(problem_, 1);
    column_->addLayout(applyRow);
    status_ = new QLabel(&owner_);
    status_->setObjectName(QStringLiteral("BrokerStatus"));
    status_->setMaximumWidth(fieldWidth);
    status_->setWordWrap(true);
    column_->addWidget(status_);
}

void SectionForm::watchChanges(std::function<bool()> unapplied) {
    unapplied_ = std::move(unapplied);
    // The owner is the connection's context, so the connections end with it. The lambda holds the
    // form's address, so the form must not move once it is watching.
    const auto recheckOn = [this](auto* control, auto changed) {
        QObject::connect(control, changed, &owner_, [this] { recheck(); });
    };
    // The search covers nested children but finds just the controls that exist now. A spin box's
    // inner line edit is found too, so one edit may recheck twice with the same result.
    for (QLineEdit* field : owner_.findChildren<QLineEdit*>())
        recheckOn(field, &QLineEdit::textChanged);
    for (QSpinBox* field : owner_.findChildren<QSpinBox*>())
        recheckOn(field, &QSpinBox::valueChanged);
    // Plain push buttons such as Apply hold no value to compare, so they are skipped.
    for (QAbstractButton* button : owner_.findChildren<QAbstractButton*>())
        if (button->isCheckable())
            recheckOn(button, &QAbstractButton::toggled);
    recheck();
}

void SectionForm::recheck() {
    pending_->setVisible(hasUnappliedChanges());
}

// Before watchChanges() has supplied the comparison, the answer is false.
bool SectionForm::hasUnappliedChanges() const {
    return unapplied_ && unapplied_();
}

QString SectionForm::title() const {
    return translator_.text(QLatin1String(titleKey_));
}

void SectionForm::showStatus(const QString& text, const char* look) {
    status_->setText(text);
    status_->setProperty("look", QLatin1String(look));
    // Qt does not apply a style sheet's property selectors again when a property changes; without
    // this repolish the old look would stay.
    status_->style()->unpolish(status_);
    status_->style()->polish(status_);
}

void SectionForm::retranslate() const {
    for (const auto& [label, key] : labels_)
        label->setText(translator_.text(QLatin1String(key)));
}

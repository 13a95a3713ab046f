// SPDX-License-Identifier: MIT
#include "ui/staff/member_dialog.h"

#include "i18n/translator.h"
#include "staff/pin_hash.h"
#include "staff/staff_directory.h"
#include "staff/staff_rules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Edits one staff member in a modal form and hands the result back through edited(), without
// saving anything itself. Every change to the name, the PIN or the PIN choice runs check(), which
// sets the state of the OK button; edited() relies on that state instead of testing the fields
// again. The order here matters: build() creates the widgets, the member's values go in before the
// signals are connected, and the closing retranslate() fills in the texts and runs the first
// check().
MemberDialog::MemberDialog(Translator& translator, std::optional<StaffMember> editing,
                           QWidget* parent)
    : QDialog(parent)
    , translator_(translator)
    , editing_(std::move(editing)) {
    setObjectName(QStringLiteral("MemberDialog"));
    setModal(true);
    build();
    if (editing_) {
        name_->setText(editing_->name);
        role_->setCurrentIndex(role_->findData(roleWord(editing_->role)));
        // KeepPin is in the box only if the member has a PIN, the same test as in build(), so
        // findData() finds its entry.
        pinChoice_->setCurrentIndex(pinChoice_->findData(editing_->hasPin() ? KeepPin : NoPin));
    } else {
        // Without this a new member would start on NewPin, the first entry when KeepPin is absent.
        pinChoice_->setCurrentIndex(pinChoice_->findData(NoPin));
    }
    connect(name_, &QLineEdit::textChanged, this, &MemberDialog::check);
    connect(pin_, &QLineEdit::textChanged, this, &MemberDialog::check);
    connect(pinChoice_, &QComboBox::currentIndexChanged, this, &MemberDialog::check);
    connect(answers_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(answers_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    locale_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    name_->setFocus();
}

void MemberDialog::build() {
    name_ = new QLineEdit(this);
    name_->setMaxLength(staffrules::maxNameLength);
    role_ = new QComboBox(this);
    // The texts stay empty until retranslate(), which sets them by index: waiter must remain 0 and
    // manager 1. The role itself travels as the item's data, independent of language.
    role_->addItem(QString(), roleWord(StaffRole::Waiter));
    role_->addItem(QString(), roleWord(StaffRole::Manager));
    pinChoice_ = new QComboBox(this);
    // Leaving this entry out moves the others up a row, so the choice is looked up by its data and
    // not by its row.
    if (editing_ && editing_->hasPin())
        pinChoice_->addItem(QString(), KeepPin);
    pinChoice_->addItem(QString(), NewPin);
    pinChoice_->addItem(QString(), NoPin);
    pin_ = new QLineEdit(this);
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setMaxLength(4);
    pin_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Admits digits only, but also a PIN still being typed; whether it is complete is decided by
    // isPinForm() in check().
    pin_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), pin_));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("ProblemText"));
    problem_->setWordWrap(true);
    answers_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    nameLabel_ = new QLabel(this);
    roleLabel_ = new QLabel(this);
    pinChoiceLabel_ = new QLabel(this);
    pinLabel_ = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, name_);
    form->addRow(roleLabel_, role_);
    form->addRow(pinChoiceLabel_, pinChoice_);
    form->addRow(pinLabel_, pin_);
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{nameLabel_, name_},
                                {roleLabel_, role_},
                                {pinChoiceLabel_, pinChoice_},
                                {pinLabel_, pin_}})
        label->setBuddy(field);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addLayout(form);
    column->addWidget(problem_);
    column->addWidget(answers_);
    setMinimumWidth(420);
}

MemberDialog::PinChoice MemberDialog::chosenPin() const {
    return PinChoice(pinChoice_->currentData().toInt());
}

// Brings the PIN field, the message and the OK button in line with the input. A bad name is
// reported before a bad PIN. An empty field gets no message and a new form opens without
// complaint, yet OK stays off if the empty value is not valid: "12" as a new PIN shows the PIN
// message, while no digits at all only keep OK off.
void MemberDialog::check() {
    const bool nameOk = staffrules::isRowName(name_->text());
    const bool newPin = chosenPin() == NewPin;
    const bool pinOk = !newPin || isPinForm(pin_->text());
    pin_->setEnabled(newPin);
    pinLabel_->setEnabled(newPin);
    // Drops a half-typed PIN when another choice is made. Clearing a filled field emits
    // textChanged and runs check() once more inside this call; by then the field is empty, so it
    // goes no deeper.
    if (!newPin)
        pin_->clear();
    QString problem;
    if (!nameOk && !name_->text().isEmpty())
        problem = translator_.text(QStringLiteral("staff_name_invalid"));
    else if (!pinOk && !pin_->text().isEmpty())
        problem = translator_.text(QStringLiteral("staff_pin_invalid"));
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    answers_->button(QDialogButtonBox::Ok)->setEnabled(nameOk && pinOk);
}

std::optional<StaffMember> MemberDialog::edited() const {
    if (!answers_->button(QDialogButtonBox::Ok)->isEnabled())
        return std::nullopt;
    // Starting from a copy keeps what the dialog doesn't show, such as the uid, and the stored PIN
    // that KeepPin returns untouched.
    StaffMember member = editing_.value_or(StaffMember{});
    member.name = name_->text().trimmed();
    (void)readRole(role_->currentData().toString(), member.role);
    switch (chosenPin()) {
    case KeepPin:
        return member;
    case NewPin:
        return withPin(member, pin_->text());
    case NoPin:
        break;
    }
    // The copy may still carry the earlier PIN, so having none means removing it.
    return withoutPin(member);
}

void MemberDialog::retranslate() {
    setWindowTitle(translator_.text(QStringLiteral("staff_member_title")));
    const auto label = [this](QLabel* shown, QWidget* field, const char* key) {
        const QString text = translator_.text(QLatin1String(key));
        shown->setText(text);
        field->setAccessibleName(text);
    };
    label(nameLabel_, name_, "staff_name");
    label(roleLabel_, role_, "staff_role");
    label(pinChoiceLabel_, pinChoice_, "staff_pin");
    label(pinLabel_, pin_, "staff_pin_new");
    role_->setItemText(0, translator_.text(QStringLiteral("staff_waiter")));
    role_->setItemText(1, translator_.text(QStringLiteral("staff_manager")));
    for (int i = 0; i < pinChoice_->count(); ++i) {
        // Indexed by the PinChoice value, not by the row, so the order must match the enum.
        // Without KeepPin, row 0 holds NewPin (1) and gets "staff_pin_change".
        static const char* const keys[] = {"staff_pin_keep", "staff_pin_change", "staff_pin_clear"};
        pinChoice_->setItemText(
            i, translator_.text(QLatin1String(keys[pinChoice_->itemData(i).toInt()])));
    }
    answers_->button(QDialogButtonBox::Ok)->setText(translator_.text(QStringLiteral("edit_save")));
    answers_->button(QDialogButtonBox::Cancel)
        ->setText(translator_.text(QStringLiteral("edit_cancel")));
    // The problem text is in the old language until check() builds it again.
    check();
}

// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/staff_rows.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class Translator;

/**
 * MemberDialog: a staff member's name, role and PIN, for a new member or one being edited. The
 * PIN is never shown: the choice is to keep it, set a new one (four digits, typed hidden) or
 * have none. OK stays off until the fields hold; the PIN typed is hashed when the member is
 * taken (edited()) and kept nowhere else.
 */
class MemberDialog : public QDialog {
    Q_OBJECT
public:
    enum PinChoice { KeepPin, NewPin, NoPin };

    MemberDialog(Translator& translator, std::optional<StaffMember> editing, QWidget* parent);

    /** The member as the fields say, the new PIN hashed; none while they do not hold. */
    std::optional<StaffMember> edited() const;

    QLineEdit* nameField() const { return name_; }
    QComboBox* roleBox() const { return role_; }
    QComboBox* pinChoice() const { return pinChoice_; }
    QLineEdit* pinField() const { return pin_; }
    QDialogButtonBox* answers() const { return answers_; }

private:
    void build();
    void check();
    void retranslate();
    PinChoice chosenPin() const;

    Translator& translator_;
    std::optional<StaffMember> editing_;
    QLineEdit* name_ = nullptr;
    QComboBox* role_ = nullptr;
    QComboBox* pinChoice_ = nullptr;
    QLineEdit* pin_ = nullptr;
    QLabel* problem_ = nullptr;
    QDialogButtonBox* answers_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* roleLabel_ = nullptr;
    QLabel* pinChoiceLabel_ = nullptr;
    QLabel* pinLabel_ = nullptr;
    Subscription locale_;
};

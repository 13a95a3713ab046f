// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "core/observable.h"
#include "forms/button_edit_form.h"

#include <QDialog>

#include <array>

class CallController;
class DatabaseHelper;
class KeyRowWidget;
class LabelledField;
class QDialogButtonBox;
class QPushButton;
class Translator;

/**
 * ButtonEditDialog: a stored call button's name and key meanings, changed where the button is
 * listed. It shows the code (which it cannot change), the name, and the four key rows of the
 * definition page, every one usable; "save" (off while the name is blank) asks first when
 * another transmitter has the name, and closes the dialog once the button is stored; "cancel"
 * leaves the button as it was. The rules are ButtonEditForm's.
 */
class ButtonEditDialog : public QDialog {
    Q_OBJECT
public:
    ButtonEditDialog(const Row& button, CallController& callController,
                     DatabaseHelper& databaseHelper, PageRef page, Translator& translator,
                     QWidget* parent);

    ButtonEditForm& form() { return form_; }
    LabelledField* nameField() const { return name_; }
    KeyRowWidget* keyRow(std::size_t index) const { return rows_.at(index); }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;

private:
    void save();
    void retranslate();

    Translator& translator_;
    ButtonEditForm form_;
    Observable<QString> code_;
    LabelledField* name_;
    LabelledField* codeField_;
    std::array<KeyRowWidget*, 4> rows_{};
    QDialogButtonBox* answers_;
    Subscription nameSubscription_;
    Subscription localeSubscription_;
};

// SPDX-License-Identifier: MIT
#include "ui/buttons/button_edit_dialog.h"

#include "i18n/translator.h"
#include "ui/buttons/key_row_widget.h"
#include "ui/buttons/same_name_question.h"
#include "ui/widgets/labelled_field.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edits one stored call button through a form built from its row. The fields work on the form's
// observables, the name also decides whether "save" is enabled, and saving goes from the question
// about a name already taken to the form, and only then closes the dialog. The form and the code's
// observable are declared before the fields that are bound to them, and that order must stay,
// since members are initialised in the order of declaration.
ButtonEditDialog::ButtonEditDialog(const Row& button, CallController& callController,
                                   DatabaseHelper& databaseHelper, PageRef page,
                                   Translator& translator, QWidget* parent)
    : QDialog(parent)
    , translator_(translator)
    , form_(button, callController, databaseHelper, page)
    , name_(new LabelledField(form_.buttonName, false, this))
    , codeField_(new LabelledField(code_, true, this))
    , answers_(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("ButtonEditDialog"));
    // Accepting or rejecting the dialog also deletes it, so it must be created with new, and a
    // pointer to it is no longer valid once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    // The form holds the code as a plain value, while the field needs an observable, so the code
    // is copied into one here.
    code_.set(form_.code);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(12);
    firstLine->addWidget(name_, 2);
    firstLine->addWidget(codeField_, 1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(16);
    // The rows stand two by two at any width: index 2 goes to row 1, column 0, and index 3 to row
    // 1, column 1.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = new KeyRowWidget(form_, i, translator_, this);
        grid->addWidget(rows_[i], int(i) / 2, int(i) % 2);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(20);
    column->addLayout(firstLine);
    column->addLayout(grid);
    column->addWidget(answers_);
    setMinimumWidth(520);

    // The box's accepted signal leads to save() and not to accept(), so pressing the button does
    // not close the dialog by itself.
    connect(answers_, &QDialogButtonBox::accepted, this, &ButtonEditDialog::save);
    connect(answers_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The subscription handles later edits, and the line after it applies the same test to the
    // name the dialog opens with. Trimming makes a name of spaces count as blank.
    nameSubscription_ = form_.buttonName.subscribe(
        [this](const QString& name) { saveButton()->setEnabled(!name.trimmed().isEmpty()); });
    saveButton()->setEnabled(!form_.buttonName.value().trimmed().isEmpty());
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    name_->field()->setFocus();
}

QPushButton* ButtonEditDialog::saveButton() const {
    return answers_->button(QDialogButtonBox::Save);
}

QPushButton* ButtonEditDialog::cancelButton() const {
    return answers_->button(QDialogButtonBox::Cancel);
}

// The callback holds a plain pointer to the dialog, so it must not run after the dialog has been
// deleted. Closing hangs on the form's result, not on the answer to the question.
void ButtonEditDialog::save() {
    proceedUnlessNameTaken(*this, translator_, form_.buttonName.value(), form_.codeWithSameName(),
                           [this] {
                               // A refused save keeps the dialog, so nothing typed is lost.
                               if (form_.save())
                                   accept();
                           });
}

void ButtonEditDialog::retranslate() {
    setWindowTitle(translator_.text(QStringLiteral("edit_button")));
    name_->setTexts(translator_.text(QStringLiteral("button_name")),
                    translator_.text(QStringLiteral("transmitter_name_placeholder")));
    const QString code = translator_.text(QStringLiteral("button_code"));
    // The same text serves as both label and hint.
    codeField_->setTexts(code, code);
    for (KeyRowWidget* row : rows_)
        row->retranslate();
    // Replaces the labels Qt gives its standard buttons, so they follow the console's own language
    // setting.
    saveButton()->setText(translator_.text(QStringLiteral("edit_save")));
    cancelButton()->setText(translator_.text(QStringLiteral("edit_cancel")));
}

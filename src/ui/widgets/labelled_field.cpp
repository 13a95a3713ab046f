// SPDX-License-Identifier: MIT
#include "ui/widgets/labelled_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Subscription bindText(QLineEdit& field, Observable<QString>& text) {
    field.setText(text.value());
    // Whatever the field shows is its value, however it got there: typed, pasted, or set by
    // voice control and automation through the accessibility interface (which edits the
    // text without a textEdited signal). A read-only field is written only from the form.
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&field, &text](const QString& shown) {
                         if (!field.isReadOnly())
                             text.set(shown);
                     });
    return text.subscribe([&field](const QString& value) {
        // Only a change from elsewhere is written back, so typing keeps its cursor.
        if (field.text() != value)
            field.setText(value);
    });
}

QLabel* makeFieldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true); // a long translation wraps instead of widening the form
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

LabelledField::LabelledField(Observable<QString>& text, bool readOnly, QWidget* parent)
    : QWidget(parent)
    , label_(makeFieldLabel(this))
    , field_(new QLineEdit(this)) {
    field_->setReadOnly(readOnly);
    field_->setMinimumWidth(40);
    label_->setBuddy(field_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label_);
    column->addWidget(field_);
    textSubscription_ = bindText(*field_, text);
}

void LabelledField::setTexts(const QString& label, const QString& hint) {
    label_->setText(label);
    field_->setPlaceholderText(hint);
    field_->setAccessibleName(label);
}

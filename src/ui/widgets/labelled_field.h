// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QWidget>

class QLabel;
class QLineEdit;

/**
 * LabelledField: a text field with its bold label above it, both filling the width it is given,
 * bound to a form's text: what the operator types goes into `text`, and every change of `text`
 * (learning, clearing) shows in the field. A read-only field is greyed so that nobody tries to
 * type into it; it can still be focused and copied from.
 */
class LabelledField : public QWidget {
    Q_OBJECT
public:
    LabelledField(Observable<QString>& text, bool readOnly, QWidget* parent = nullptr);

    /** The label, the hint shown while empty, and the accessible name (the label). */
    void setTexts(const QString& label, const QString& hint);
    QLineEdit* field() const { return field_; }
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
    QLineEdit* field_;
    Subscription textSubscription_;
};

/** Binds `field` to `text` both ways, `field` showing `text` at once. */
Subscription bindText(QLineEdit& field, Observable<QString>& text);

/** The label of a form field: bold, as on every form of the console. */
QLabel* makeFieldLabel(QWidget* parent);

// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "definitions/button_add_form.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class Translator;

/**
 * KeyRowWidget: one key row of the button definition page: the key's bold label, below it the
 * list of meanings (enabled once the key was pressed) and beside the list the value that will
 * be stored (typed only while "custom_name" is chosen). It shows and changes its key's state in
 * the form.
 */
class KeyRowWidget : public QWidget {
    Q_OBJECT
public:
    KeyRowWidget(ButtonAddForm& form, std::size_t index, Translator& translator,
                 QWidget* parent = nullptr);

    QComboBox* list() const { return list_; }
    QLineEdit* valueField() const { return value_; }
    void retranslate();

private:
    void showChoice(const QString& selected);
    void nameList();

    ButtonAddForm& form_;
    std::size_t index_;
    Translator& translator_;
    QLabel* label_;
    QComboBox* list_;
    QLineEdit* value_;
    std::vector<Subscription> subscriptions_;
};

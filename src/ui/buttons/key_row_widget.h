// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "forms/key_meanings.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class Translator;

/**
 * KeyRowWidget: one key row of a call button's form (the definition page, the edit dialog):
 * the key's bold label, below it the list of meanings (enabled once the form allows it) and
 * beside the list the value that will be stored (typed only while "custom_name" is chosen). It
 * shows and changes its key's state in the form.
 */
class KeyRowWidget : public QWidget {
    Q_OBJECT
public:
    KeyRowWidget(KeyMeanings& form, std::size_t index, Translator& translator,
                 QWidget* parent = nullptr);

    QComboBox* list() const { return list_; }
    QLineEdit* valueField() const { return value_; }
    void retranslate();

private:
    void showChoice(const QString& selected);
    void showEditable(bool editable);
    void nameList();

    KeyMeanings& form_;
    std::size_t index_;
    Translator& translator_;
    QLabel* label_;
    QComboBox* list_;
    QLineEdit* value_;
    std::vector<Subscription> subscriptions_;
};

// SPDX-License-Identifier: MIT
#include "ui/buttons/key_row_widget.h"

#include "i18n/translator.h"
#include "ui/widgets/labelled_field.h"
#include "ui/widgets/wheel_safe_combo_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

// Ties one key's widgets to its state in the shared form, in both directions. A pick in the list
// goes to the form's `choose`, while the subscriptions carry changes of the key's choice,
// editability and enabled state back to the widgets, and `bindText` links the value field to the
// key's value. The constructor subscribes first, then applies the current state by hand, and ends
// with `retranslate`, which gives the label and items their texts.
KeyRowWidget::KeyRowWidget(KeyMeanings& form, std::size_t index, Translator& translator,
                           QWidget* parent)
    : QWidget(parent)
    , form_(form)
    , index_(index)
    , translator_(translator)
    , label_(makeFieldLabel(this))
    , list_(new WheelSafeComboBox(this))
    , value_(new QLineEdit(this)) {
    // Items start without text and carry the stored meaning as their data. They must keep the
    // order of `keyMeanings`, because `retranslate` finds each item's label by its position.
    for (const KeyMeaning& meaning : keyMeanings)
        list_->addItem(QString(), QString::fromUtf8(meaning.value));
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list_->setMinimumContentsLength(8);
    value_->setMinimumWidth(40);
    label_->setBuddy(list_);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(list_, 1);
    line->addWidget(value_, 2);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label_);
    column->addLayout(line);

    KeyMeanings::Key& key = form_.keys.at(index_);
    // `activated` fires only when the user picks an item, so `setCurrentIndex` in `showChoice`
    // does not send the form's own change back to it.
    connect(list_, &QComboBox::activated, this,
            [this](int item) { form_.choose(index_, list_->itemData(item).toString()); });
    subscriptions_.push_back(
        key.tusActive.subscribe([this](bool active) { list_->setEnabled(active); }));
    subscriptions_.push_back(key.selected.subscribe([this](const QString& v) { showChoice(v); }));
    subscriptions_.push_back(key.isCustom.subscribe([this](bool custom) { showEditable(custom); }));
    subscriptions_.push_back(bindText(*value_, key.value));
    list_->setEnabled(key.tusActive.value());
    showEditable(key.isCustom.value());
    showChoice(key.selected.value());
    retranslate();
}

void KeyRowWidget::showEditable(bool editable) {
    value_->setReadOnly(!editable);
    // The grey of a read-only field comes from the style sheet, which reads the flag at polish.
    value_->style()->unpolish(value_);
    value_->style()->polish(value_);
}

void KeyRowWidget::showChoice(const QString& selected) {
    // Index -1 selects nothing, so the placeholder shows; `findData` also returns -1 for a value
    // that is not in the list.
    list_->setCurrentIndex(selected.isEmpty() ? -1 : list_->findData(selected));
    nameList();
}

void KeyRowWidget::nameList() {
    // The closed list shows a hint or a label of its own, not always an item: say what it shows.
    const QString shown =
        list_->currentIndex() < 0 ? list_->placeholderText() : list_->currentText();
    list_->setAccessibleName(label_->text() + QStringLiteral(": ") + shown);
}

void KeyRowWidget::retranslate() {
    const QString label =
        translator_.text(QString::fromLatin1(transmitterKeys.at(index_).labelKey));
    label_->setText(label);
    for (int item = 0; item < list_->count(); ++item)
        list_->setItemText(
            item, translator_.text(QString::fromLatin1(keyMeanings[std::size_t(item)].labelKey)));
    list_->setPlaceholderText(translator_.text(QStringLiteral("select_placeholder")));
    const QString hint =
        translator_.text(QStringLiteral("key_name_hint"), {{QStringLiteral("key"), label}});
    value_->setPlaceholderText(hint);
    value_->setAccessibleName(hint);
    // Comes last because the accessible name is put together from the label, item and placeholder
    // texts set above.
    nameList();
}

// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "core/banner.h"
#include "core/observable.h"
#include "forms/bulk_cancel_form.h"
#include "ui/buttons/list_page.h"

#include <QWidget>

#include <vector>

class LabelledField;
class QLabel;
class QPushButton;
class Translator;

/**
 * BulkCancelPage: learns a bulk-cancel key from a press (its code and key pattern are copied
 * into the form, the key shown by its name), takes its name, stores it, and lists the
 * bulk-cancel buttons below, each with its delete button. Under the form it says whose key the
 * last press already is (a call button's, or a bulk-cancel button's), before "add" is refused.
 * The form's rules are BulkCancelForm's.
 */
class BulkCancelPage : public QWidget {
    Q_OBJECT
public:
    explicit BulkCancelPage(const PageContext& context, QWidget* parent = nullptr);

    BulkCancelForm& form() { return form_; }
    LabelledField* nameField() const { return name_; }
    LabelledField* codeField() const { return code_; }
    LabelledField* keyField() const { return key_; }
    QPushButton* addButton() const { return add_; }
    /** The line on whose key the last press is; hidden for a key nobody has. */
    QLabel* knownLine() const { return known_; }
    TablePane* pane() const { return table_.pane; }
    RowListTableModel* model() const { return table_.model; }

private:
    QWidget* buildFormLine();
    void showPress();
    void retranslate();

    Translator& translator_;
    BulkCancelForm form_;
    QLabel* title_;
    LabelledField* name_ = nullptr;
    LabelledField* code_ = nullptr;
    LabelledField* key_ = nullptr;
    QPushButton* add_ = nullptr;
    QLabel* known_ = nullptr;
    Observable<QString> keyShown_; // the learnt pattern as the key's name
    ListTable table_{};
    std::vector<Subscription> pressSubscriptions_;
    Subscription localeSubscription_;
};

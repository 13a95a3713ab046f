// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page_factory.h"

#include "core/banner.h"
#include "core/observable.h"
#include "definitions/bulk_cancel_form.h"
#include "ui/pages/list_page.h"

#include <QWidget>

class LabelledField;
class QLabel;
class QPushButton;
class Translator;

/**
 * BulkCancelPage: learns a bulk-cancel key from a press (its code and key pattern are copied
 * into the form), takes its name, stores it, and lists the bulk-cancel buttons below, each
 * with its delete button. The form's rules are BulkCancelForm's.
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
    TablePane* pane() const { return table_.pane; }
    RowListTableModel* model() const { return table_.model; }

private:
    QWidget* buildFormLine();
    void retranslate();

    Translator& translator_;
    BulkCancelForm form_;
    QLabel* title_;
    LabelledField* name_ = nullptr;
    LabelledField* code_ = nullptr;
    LabelledField* key_ = nullptr;
    QPushButton* add_ = nullptr;
    ListTable table_{};
    Subscription localeSubscription_;
};

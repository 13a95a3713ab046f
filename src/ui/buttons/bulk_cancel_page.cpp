// SPDX-License-Identifier: MIT
#include "ui/buttons/bulk_cancel_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "ui/page/nav_items.h"
#include "ui/widgets/key_text.h"
#include "ui/widgets/labelled_field.h"
#include "ui/widgets/page_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Ties a form that learns a key to the widgets that show it, above the table of stored bulk-cancel
// buttons. A change in the learnt code, the key or either button list runs showPress(), which
// derives the key's shown name and the line telling who already has that key. Pressing "add" goes
// straight to the form. buildFormLine() must run before showPress() and retranslate(), because
// both use the widgets it creates.
BulkCancelPage::BulkCancelPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , form_(context.services.ports, context.services.calls, context.services.database, context.page)
    , title_(makePageHeader(this)) {
    CallController& calls = context.services.calls;
    const PageRef page = context.page;
    // The delete action outlives this constructor: its reference is bound to the controller
    // itself, not to the local name, and the page reference is copied.
    table_ =
        makeListTable(this, translator_, calls.bulkCancelButtonList, TablePage::BulkCancelButtons,
                      [&calls, page](qint64 id) { calls.deleteBulkCancelButton(id, page); });
    stackListPage(this, title_, buildFormLine(), table_.pane)->setSpacing(16);
    // The four sources carry different value types, so the callback takes any arguments and reads
    // the current state afresh. The two lists are followed as well because adding or deleting a
    // button can change who has the key while the last press stays the same.
    const auto follow = [this](const auto&...) { showPress(); };
    pressSubscriptions_.push_back(form_.buttonId.subscribe(follow));
    pressSubscriptions_.push_back(form_.keyId.subscribe(follow));
    pressSubscriptions_.push_back(calls.buttonList.subscribe(follow));
    pressSubscriptions_.push_back(calls.bulkCancelButtonList.subscribe(follow));
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

// Brings the key field and the line under the form up to date from the form's present state, so it
// can run at any time and in any order of changes. The key field is bound to keyShown_ and not to
// the raw key id.
void BulkCancelPage::showPress() {
    const QString key = keyText(translator_, form_.keyId.value());
    keyShown_.set(key);
    const std::optional<BulkCancelForm::KnownKey> known = form_.knownAs();
    known_->setVisible(known.has_value());
    if (!known) {
        // The text goes too, so the hidden label keeps no name from an earlier press.
        known_->clear();
        return;
    }
    // For a key that call button "Table 5" has, the call button sentence is chosen with "Table 5"
    // as its name; any other kind gets the bulk-cancel sentence.
    const bool callButton = known->kind == BulkCancelForm::KnownKey::Kind::CallButton;
    known_->setText(
        translator_.text(callButton ? QStringLiteral("last_press_is_call_button")
                                    : QStringLiteral("last_press_is_bulk_cancel"),
                         {{QStringLiteral("name"), known->name}, {QStringLiteral("key"), key}}));
}

QWidget* BulkCancelPage::buildFormLine() {
    auto* line = new QWidget(this);
    name_ = new LabelledField(form_.buttonName, false, line);
    code_ = new LabelledField(form_.buttonId, true, line);
    key_ = new LabelledField(keyShown_, true, line);
    add_ = new QPushButton(line);
    add_->setObjectName(QStringLiteral("FilledButton"));
    add_->setDefault(true);
    connect(add_, &QPushButton::clicked, this, [this] { form_.add(); });
    // Return in the name field goes through the button's click(), so it takes the same path as the
    // mouse and does nothing while the button is disabled.
    connect(name_->field(), &QLineEdit::returnPressed, add_, &QPushButton::click);

    known_ = new QLabel(line);
    known_->setObjectName(QStringLiteral("ProblemText"));
    known_->setWordWrap(true);
    // A name of any length wraps or is cut at the page's edge; it never widens the page.
    known_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    known_->hide();

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Equal stretch shares the width among the three fields, while the button below has stretch 0
    // and keeps its own width.
    for (LabelledField* field : {name_, code_, key_})
        row->addWidget(field, 1);
    row->addWidget(add_, 0, Qt::AlignBottom);
    auto* column = new QVBoxLayout(line);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(known_);
    return line;
}

void BulkCancelPage::retranslate() {
    title_->setText(pageTitle(translator_, BulkCancelPosition));
    // Each field's hint repeats its label.
    const auto texts = [](LabelledField* field, const QString& text) {
        field->setTexts(text, text);
    };
    texts(name_, translator_.text(QStringLiteral("button_name")));
    texts(code_, translator_.text(QStringLiteral("button_id")));
    texts(key_, translator_.text(QStringLiteral("key_id")));
    add_->setText(translator_.text(QStringLiteral("add")));
    // The key's name and the line about its owner are translated too, so they are rebuilt here,
    // which also fills them when the page is constructed.
    showPress();
}

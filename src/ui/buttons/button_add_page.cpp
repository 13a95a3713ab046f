// SPDX-License-Identifier: MIT
#include "ui/buttons/button_add_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "ui/buttons/key_row_widget.h"
#include "ui/buttons/same_name_question.h"
#include "ui/page/nav_items.h"
#include "ui/widgets/labelled_field.h"
#include "ui/widgets/page_header.h"
#include "ui/widgets/page_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

// Lays out one form for defining a call button in two arrangements, wide and narrow, and switches
// between them as the page is resized. The name, code and key row widgets exist once and are
// shared; the "add" and "clear" buttons exist twice, with one pair visible at a time.
// buildContent() creates the widgets, arrange() places the key rows and picks the pair, and
// retranslate() fills the texts, so buildContent() has to come first. "Add" passes through the
// question about a name already taken before it reaches the form.
ButtonAddPage::ButtonAddPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , form_(context.services.ports, context.services.calls, context.services.database, context.page)
    , title_(makePageHeader(this)) {
    auto* scroll = makePageScroll(QStringLiteral("FormScroll"), buildContent(), this);
    // The fields inside take the focus; the scroll area follows them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(title_);
    column->addWidget(scroll, 1);
    arrange(ScreenSize::large);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

QWidget* ButtonAddPage::buildContent() {
    // Created without a parent; the constructor hands it to the scroll area.
    auto* content = new QWidget;
    name_ = new LabelledField(form_.buttonName, false, content);
    code_ = new LabelledField(form_.buttonCode, true, content);
    wideActions_ = buildActions(content, true);
    narrowActions_ = buildActions(content, false);
    // The key rows are only created here. They get their cells in rowGrid_ from arrange(), so the
    // grid stays empty until its first call.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i] = new KeyRowWidget(form_, i, translator_, content);
    instruction_ = new QLabel(content);
    instruction_->setObjectName(QStringLiteral("QuietText"));
    instruction_->setWordWrap(true);

    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(12);
    // Name and code share the width left beside the buttons 2 to 1: of 600 pixels the name gets
    // 400 and the code 200, as far as their minimum sizes allow.
    firstLine->addWidget(name_, 2);
    firstLine->addWidget(code_, 1);
    firstLine->addWidget(wideActions_.box, 0, Qt::AlignBottom);
    rowGrid_ = new QGridLayout;
    rowGrid_->setHorizontalSpacing(24);
    rowGrid_->setVerticalSpacing(16);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 8, 8);
    column->setSpacing(20);
    column->addLayout(firstLine);
    column->addLayout(rowGrid_);
    column->addWidget(instruction_);
    column->addWidget(narrowActions_.box);
    // Takes up spare height, so the lines above stay together at the top.
    column->addStretch(1);
    return content;
}

// Builds one of the two button pairs. Both are connected to the same actions, so the page behaves
// alike whichever pair is visible.
ButtonAddPage::Actions ButtonAddPage::buildActions(QWidget* parent, bool wide) {
    Actions actions;
    actions.box = new QWidget(parent);
    actions.add = new QPushButton(actions.box);
    actions.clear = new QPushButton(actions.box);
    if (wide) {
        actions.add->setObjectName(QStringLiteral("FilledButton"));
        actions.clear->setObjectName(QStringLiteral("ClearButton"));
    }
    connect(actions.add, &QPushButton::clicked, this, [this] { add(); });
    connect(actions.clear, &QPushButton::clicked, this, [this] { form_.clear(); });
    // The casts are needed because the two branches have unrelated pointer types, and the
    // conditional operator finds no common base by itself.
    QBoxLayout* layout = wide ? static_cast<QBoxLayout*>(new QHBoxLayout(actions.box))
                              : static_cast<QBoxLayout*>(new QVBoxLayout(actions.box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(actions.add);
    layout->addWidget(actions.clear);
    return actions;
}

// The press itself stores nothing: the form's step runs only from the callback, which may come
// later. The guarded pointer turns null when the page is destroyed, and the callback then does
// nothing.
void ButtonAddPage::add() {
    proceedUnlessNameTaken(*window(), translator_, form_.buttonName.value(),
                           form_.codeWithSameName(), [page = QPointer(this)] {
                               // The question is the window's: the page may be gone by the answer.
                               if (page)
                                   page->form_._addButton();
                           });
}

// Chosen by the arrangement and not by visibility, so the answer also holds before the page is
// shown.
QPushButton* ButtonAddPage::addButton() const {
    return arrangement_ == ScreenSize::large ? wideActions_.add : narrowActions_.add;
}

QPushButton* ButtonAddPage::clearButton() const {
    return arrangement_ == ScreenSize::large ? wideActions_.clear : narrowActions_.clear;
}

// Runs for every change of size; arrange() returns early unless the size class has changed, so
// dragging the window's edge does not rebuild the grid each time.
void ButtonAddPage::resizeEvent(QResizeEvent* event) {
    // Measured on the page's own width, the window less the navigation pane.
    arrange(Sizing{event->size().width(), event->size().height(), 1.0}.screenSize());
    QWidget::resizeEvent(event);
}

// Every size other than large gets the narrow layout. arranged_ lets the first call through:
// arrangement_ starts as large, so without the flag the constructor's call would return early,
// leaving the key rows out of the grid and both button pairs unhidden.
void ButtonAddPage::arrange(ScreenSize size) {
    if (arranged_ && size == arrangement_)
        return;
    arranged_ = true;
    arrangement_ = size;
    const bool wide = size == ScreenSize::large;
    // All rows leave their old cells before any gets a new one. On the first call none is in the
    // grid yet and this does nothing.
    for (KeyRowWidget* row : rows_)
        rowGrid_->removeWidget(row);
    // Wide, index 3 goes to row 1, column 1 (3 / 2 and 3 % 2); narrow, it goes to row 3, column 0.
    for (int i = 0; i < int(rows_.size()); ++i)
        rowGrid_->addWidget(rows_[std::size_t(i)], wide ? i / 2 : i, wide ? i % 2 : 0);
    // The grid keeps its stretch factors between calls, so column 1 must be set back to 0 when
    // narrow, or the empty column would still claim half the width.
    rowGrid_->setColumnStretch(0, 1);
    rowGrid_->setColumnStretch(1, wide ? 1 : 0);
    wideActions_.box->setVisible(wide);
    narrowActions_.box->setVisible(!wide);
}

void ButtonAddPage::retranslate() {
    title_->setText(pageTitle(translator_, AddButtonPosition));
    name_->setTexts(translator_.text(QStringLiteral("button_name")),
                    translator_.text(QStringLiteral("transmitter_name_placeholder")));
    code_->setTexts(translator_.text(QStringLiteral("button_code")),
                    translator_.text(QStringLiteral("button_id_placeholder")));
    for (KeyRowWidget* row : rows_)
        row->retranslate();
    instruction_->setText(translator_.text(QStringLiteral("button_press_instruction")));
    // The list copies the two structs, but they hold only pointers, so the real buttons are
    // changed. The hidden pair is translated too, which lets arrange() switch pairs without
    // touching texts.
    for (const Actions& actions : {wideActions_, narrowActions_}) {
        actions.add->setText(translator_.text(QStringLiteral("add")));
        actions.clear->setText(translator_.text(QStringLiteral("clear")));
    }
}

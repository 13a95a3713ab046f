// SPDX-License-Identifier: MIT
#include "ui/pages/placeholder_page.h"

#include "i18n/translator.h"
#include "ui/page_header.h"

#include <QLabel>
#include <QVBoxLayout>

// Shows the title of its navigation position above empty space, looking it up through pageTitle()
// once at construction and again at each change of locale.
PlaceholderPage::PlaceholderPage(Translator& translator, NavPosition position, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , position_(position)
    , title_(makePageHeader(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(title_);
    column->addStretch(1);
    retranslate();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
}

QString PlaceholderPage::title() const {
    // Reads the label itself, so the result is in the language now shown.
    return title_->text();
}

void PlaceholderPage::retranslate() {
    title_->setText(pageTitle(translator_, position_));
}

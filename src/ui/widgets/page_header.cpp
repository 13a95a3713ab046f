// SPDX-License-Identifier: MIT
#include "ui/widgets/page_header.h"

#include <QLabel>

// Builds the shared page title; its object name ties it to the style sheet's #PageTitle rule,
// while the size is set here.
QLabel* makePageHeader(QWidget* parent) {
    auto* header = new QLabel(parent);
    header->setObjectName(QStringLiteral("PageTitle"));
    QFont font = header->font();
    font.setPixelSize(28);
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    return header;
}

QMargins pageHeaderMargins() {
    return {24, 20, 24, 20};
}

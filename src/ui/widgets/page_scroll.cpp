// SPDX-License-Identifier: MIT
#include "ui/widgets/page_scroll.h"

#include <QScrollArea>

// Wraps a page's content in a vertically scrolling area, which takes ownership of the content.
QScrollArea* makePageScroll(const QString& objectName, QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    return scroll;
}

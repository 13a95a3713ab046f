// SPDX-License-Identifier: MIT
#pragma once

class QScrollArea;
class QString;
class QWidget;

/**
 * The scroll area of a page taller than the window: `content`, as wide as the page and
 * scrolling only up and down, over the page's own background.
 */
QScrollArea* makePageScroll(const QString& objectName, QWidget* content, QWidget* parent);

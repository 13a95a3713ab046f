// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>

class QLabel;
class QWidget;

/** The large title at the top of a page, in the style every page shares. */
QLabel* makePageHeader(QWidget* parent);
/** Margins of a page's content around its header. */
QMargins pageHeaderMargins();

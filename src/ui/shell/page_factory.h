// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

class QWidget;

/** Creates a fresh instance of the page at `position` of the navigation pane. */
QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent);

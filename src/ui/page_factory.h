// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "ui/nav_items.h"

class QWidget;
class Translator;

/** What a page is given when it is created: the language and where its banners go. */
struct PageContext {
    Translator& translator;
    PageRef page;
    /** A wall display: the monitoring screen shows calls and closes none. */
    bool wall = false;
};

/** Creates a fresh instance of the page at `position` of the navigation pane. */
QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent);

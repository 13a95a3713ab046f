// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "ui/page/console_services.h"
#include "ui/page/nav_items.h"

#include <functional>

class BannerHost;

/**
 * What a page is given when it is created: the console's services (the language among them)
 * and where its banners go. A page takes what it needs from here, and looks nothing up.
 */
struct PageContext {
    const ConsoleServices& services;
    PageRef page = {};
    /** A wall display: the monitoring screen shows calls and closes none. */
    bool wall = false;
    /** The window's banners, for a page that keeps a strip free for them; none in tests. */
    BannerHost* banners = nullptr;
    /** Goes to another page of the navigation pane, after the handler that asked has run;
     *  none where no window holds the page (tests of a page alone). */
    std::function<void(NavPosition)> open = {};
};

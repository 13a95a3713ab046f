// SPDX-License-Identifier: MIT
#pragma once

#include "headless_browser.h"

#include <QString>

// The phones' page as an end-to-end test drives it in the browser.

/** A script condition: the page shows its calls, as cards or as the note that there are none. */
extern const QString pageShowsItsCalls;

/**
 * Opens the pairing address of the phones' page on `port` with `code` and waits (8 s at most)
 * until the page, paired, has left that address for its own and `shown` holds of it.
 */
bool openPairedPage(HeadlessBrowser& browser, quint16 port, const QString& code,
                    const QString& shown = pageShowsItsCalls);

/** With CALLCONSOLE_PHONE_SHOTS naming a folder (make screenshots), a PNG of the page there. */
void shootPage(HeadlessBrowser& browser, const char* name);

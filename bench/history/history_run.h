// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** What one process measured on the call history page, in milliseconds and MiB. */
struct HistoryFigures {
    double openMs = 0;    // choosing the page to its first painted frame
    double lastRowMs = 0; // jumping to the last row to the frame that shows it
    double pageP50Ms = 0; // one page down to its frame, over the whole history
    double pageP99Ms = 0;
    int pages = 0;
    double rssBeforeMiB = 0; // before the full scroll
    double rssAfterMiB = 0;  // after it
    double closeMs = 0;      // closing a call to the frame that shows its row (median)
    // The same page filtered to a table and the last 365 days of the history:
    double filterFirstMs = 0;    // typing the search to the frame that shows a full screen
    double filterCompleteMs = 0; // ...to the end of the search (the oldest call scanned)
    double filterPageP50Ms = 0;  // one page down to its frame, over the whole filtered result
    double filterPageP99Ms = 0;
    double filteredRows = 0;
    QString error;
};

/** Child side: measures the console whose home is `home`, prints one line and returns. */
int runHistoryChild(const QString& home);

/** Driver side: runs this program as a child on `home`. */
HistoryFigures measureHistory(const QString& home);

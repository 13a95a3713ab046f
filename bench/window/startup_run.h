// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * What a start-up child reports, in ms from its spawn: its first frame (for the console the
 * first that shows the open calls' cards), the answer to a key press posted at that frame (the
 * frame painted after it was handled), the longest the event loop went unanswered in the second
 * after that frame, and its resident memory at the end of that second.
 */
struct StartupFigures {
    double firstFrameMs = 0;
    double answerMs = 0;
    double longestStallMs = 0;
    double rssMiB = 0;
    QString error;
};

/** Child side: builds `what` ("empty-window" or "console"), prints one line and returns. */
int runStartupChild(const QString& what, qint64 spawnedNs);

/** Driver side: starts this program as a child with HOME at `home` (may be empty). */
StartupFigures measureStartup(const QString& what, const QString& home);

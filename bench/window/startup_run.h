// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** What a start-up child reports: its first frame and its resident memory after settling. */
struct StartupFigures {
    double firstFrameMs = 0;
    double rssMiB = 0;
    QString error;
};

/** Child side: builds `what` ("empty-window" or "console"), prints one line and returns. */
int runStartupChild(const QString& what, qint64 spawnedNs);

/** Driver side: starts this program as a child with HOME at `home` (may be empty). */
StartupFigures measureStartup(const QString& what, const QString& home);

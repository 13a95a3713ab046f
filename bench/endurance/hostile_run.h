// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTextStream>

/**
 * The busy venue under attack from the venue's own Wi-Fi and from a leaked console login, beside
 * the same run in peace. Each run starts its own broker (the README's configuration and ACL) and
 * the console binary on the serial rig, on it as "bar" with its phones' page on, under a soft
 * limit of 1,024 open files as on a desktop; presses go in at `rate` for `seconds`. In the hostile
 * run, from `attackAt` for `attackSeconds`: `idle` connections to the phones' page that send half
 * a request (reopened when the console closes one), and the intruder, logged in as an ordinary
 * console, floods the broker at `floodRate` messages a second (venue-flood): open calls under
 * its own name for this console's tables (or, `foreignTables`, for tables it never hears),
 * presses to count and closes for calls this console does not hold.
 */
struct HostilePlan {
    double rate = 96;
    int seconds = 30;
    int attackAt = 10;
    int attackSeconds = 10;
    double floodRate = 10000;
    int idle = 1000;
    int drainSeconds = 60;      // how long the backlog may take after the last press, at most
    bool foreignTables = false; // the intruder's calls name tables that no receiver here hears
    int lookMs = 20;            // how often the outside reader looks at the stored presses
    QString victim = QStringLiteral("bar");
    QString intruder = QStringLiteral("intruder");
    QString platform;
};

/** Both runs, their table and one figures line each; 0, or 1 when a run could not be made. */
int runHostile(const HostilePlan& plan, QTextStream& out);

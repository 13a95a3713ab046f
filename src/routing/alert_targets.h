// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

using PhoneId = quint64;

/** A connected phone as routing sees it: who uses it, and whether it can be reached now. */
struct PhoneReach {
    PhoneId phone = 0;
    QString person; // the staff member's uid; empty: nobody signed in
    bool manager = false;
    bool awake = true; // it confirms what it is sent
};

/** Who covers a table's section now: the staff's uids, and the backup's (empty: none). */
struct Cover {
    QStringList staff;
    QString backup;
};

/** The phones a new call alerts, and whether that is every phone for want of a reachable one. */
struct AlertTargets {
    std::vector<PhoneId> phones;
    bool everyone = false;
};

/**
 * The phones of a new call of a table covered by `cover`: the covering staff's awake phones;
 * when none of them is reachable, the backup's; when neither, every phone (a section nobody
 * covers, or whose people are all away or asleep, must still reach someone).
 */
AlertTargets sectionTargets(const Cover& cover, const std::vector<PhoneReach>& phones);

/** The managers' phones, awake or not (their alert is the last one there is). */
std::vector<PhoneId> managerPhones(const std::vector<PhoneReach>& phones);

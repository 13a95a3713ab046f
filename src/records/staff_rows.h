// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

/**
 * The rows of the staff and sections tables, as every console of a venue holds them. Each row
 * is whole: a change of any field is a new row with a new `changedAt` (UTC,
 * yyyy-MM-ddTHH:mm:ss.zzzZ) and the name of the console that made it, and a removal is the row
 * marked `removed`, so that consoles can agree on which edit is the newest.
 */
enum class StaffRole { Waiter, Manager };

/** What a row says of its last change: when, and at which console. */
struct RowStamp {
    QString changedAt;
    QString changedBy;
    bool removed = false;

    bool operator==(const RowStamp&) const = default;
};

struct StaffMember {
    QString uid;
    QString name;
    StaffRole role = StaffRole::Waiter;
    QString pinSalt; // base64; empty with the hash when the member has no PIN
    QString pinHash; // base64 of the slow hash; never shown, never logged
    RowStamp stamp;

    bool hasPin() const { return !pinHash.isEmpty(); }
    bool operator==(const StaffMember&) const = default;
};

struct Section {
    QString uid;
    QString name;
    QStringList tables; // button codes (btncode)
    QStringList cover;  // staff uids covering it now
    QString backupUid;  // empty: none
    RowStamp stamp;

    bool operator==(const Section&) const = default;
};

/** The stored word of a role ('waiter', 'manager') and back; none for any other word. */
QString roleWord(StaffRole role);
bool readRole(const QString& word, StaffRole& role);

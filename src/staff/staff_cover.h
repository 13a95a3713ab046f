// SPDX-License-Identifier: MIT
#pragma once

#include "records/staff_rows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/** Who covers a table now: its section, the live staff covering it, and the backup. */
struct TableCover {
    QString sectionUid;
    QString sectionName;
    QStringList staff; // uids of live members, in the section's order
    QString backup;    // uid of a live member; empty when none

    bool hasAnyone() const { return !staff.isEmpty() || !backup.isEmpty(); }
};

/**
 * StaffCover: what the rest of the console asks of the staff directory, and all it may ask.
 * Every answer is of now, read from memory (no storage, no waiting), and names only members
 * that are not removed. A phone session is named by its digest, as the phones' access keeps it.
 */
class StaffCover {
public:
    virtual ~StaffCover() = default;

    /** The member signed in on that phone session; none when nobody is. */
    virtual std::optional<StaffMember> personOf(const QByteArray& session) const = 0;
    /** The cover of the section that holds the button code; none when no section holds it. */
    virtual std::optional<TableCover> coverOf(const QString& buttonCode) const = 0;
    /** Whether the section of the button code has anyone covering it (staff or backup). */
    virtual bool hasAnyone(const QString& buttonCode) const = 0;
    /** A live member by uid. */
    virtual std::optional<StaffMember> member(const QString& uid) const = 0;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/observable.h"
#include "core/result.h"
#include "records/staff_rows.h"
#include "staff/staff_cover.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <vector>

class DatabaseHelper;

/** What changed in the directory: a member's row, a section's, or who is signed in where. */
struct StaffChange {
    enum class Kind { Member, Section, SignIn, Reset };
    Kind kind = Kind::Reset;
    QString uid;
    /** Made at this console (the venue link shares it); false for a row from elsewhere. */
    bool local = false;
};

/**
 * StaffDirectory: the venue's staff members and sections, held in memory and stored through
 * DatabaseHelper, row by row as each changes. Removed rows are kept (marked), so that consoles
 * sharing a venue agree on a removal; nothing else of the directory shows them. A local edit is
 * stamped with this console's name and a time later than the row's last (staffrules); a row
 * from another console is checked whole and taken only when it replaces the one held. Every
 * change is told through `changes`, after it is stored. It also keeps which member is signed
 * in on which phone session (the phones' view keeps that across restarts).
 *
 * A PIN lives here only as its salted hash (pin_hash.h); checkPin compares in constant time,
 * and nothing here writes a PIN, its hash or a name's PIN state to the console.
 */
class StaffDirectory : public StaffCover {
public:
    explicit StaffDirectory(DatabaseHelper& db, const Clock& clock = Clock::system());

    /** Reads every row; a failure leaves the directory empty and says why. */
    Status load();
    /** The console name stamped on this console's edits (the venue link's). */
    void setConsoleName(const QString& name) { console_ = name; }

    /** Live members, by name. */
    std::vector<StaffMember> members() const;
    /** Live sections, by name. */
    std::vector<Section> sections() const;
    /** Every row held, removed ones too, as the venue link shares them. */
    const std::vector<StaffMember>& memberRows() const { return members_; }
    const std::vector<Section>& sectionRows() const { return sections_; }
    std::optional<Section> section(const QString& uid) const;

    /**
     * Stores an edit made here: `member.uid` empty adds a member. The PIN fields are taken as
     * given (withPin/withoutPin). Gives the uid, or why not (a blank name, storage).
     */
    Result<QString> putMember(StaffMember member);
    Status removeMember(const QString& uid);
    Result<QString> putSection(Section section);
    Status removeSection(const QString& uid);

    enum class Merge { Taken, Kept, Refused };
    /** A row from another console: taken when it replaces ours; refused when malformed or past a
     * limit. */
    Merge mergeMember(const StaffMember& member, QString* why = nullptr);
    Merge mergeSection(const Section& section, QString* why = nullptr);

    /** A live member's PIN check: true for a member without a PIN and no PIN given. */
    bool checkPin(const QString& uid, const QString& pin) const;
    void signIn(const QByteArray& session, const QString& uid);
    void signOut(const QByteArray& session);
    /** Who is signed in where: session digest -> member uid. */
    const QHash<QByteArray, QString>& signIns() const { return signedIn_; }

    // StaffCover
    std::optional<StaffMember> personOf(const QByteArray& session) const override;
    std::optional<TableCover> coverOf(const QString& buttonCode) const override;
    bool hasAnyone(const QString& buttonCode) const override;
    std::optional<StaffMember> member(const QString& uid) const override;

    Subscribers<const StaffChange&> changes;

private:
    template <typename T> Status store(std::vector<T>& rows, const T& row, bool local);
    template <typename T> Merge merge(std::vector<T>& rows, const T& row, int limit, QString* why);
    Status saveRow(const StaffMember& member);
    Status saveRow(const Section& section);
    void dropSignInsOf(const QString& uid);

    DatabaseHelper& db_;
    const Clock& clock_;
    QString console_;
    std::vector<StaffMember> members_;
    std::vector<Section> sections_;
    QHash<QByteArray, QString> signedIn_; // session digest -> member uid
};

/** The member with a new PIN (a fresh salt and its hash); the PIN itself is not kept. */
StaffMember withPin(StaffMember member, const QString& pin);
StaffMember withoutPin(StaffMember member);

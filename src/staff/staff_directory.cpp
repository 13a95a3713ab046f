// SPDX-License-Identifier: MIT
#include "staff/staff_directory.h"

#include "staff/pin_hash.h"
#include "staff/staff_rules.h"
#include "storage/database_helper.h"

#include <algorithm>

namespace {

// Answers who works here, who covers a table and who is signed in from rows held in memory, which
// load fills from the database. Local edits are stamped and go to store; rows from other consoles
// pass through merge first, which validates them and compares stamps. store writes the database,
// then memory, then tells subscribers. Removed rows stay in the vectors with a mark, so findRow
// finds them too, while the public lookups leave them out. The pointer findRow gives is into the
// vector and must not be used after store, which may grow it.
template <typename T> const T* findRow(const std::vector<T>& rows, const QString& uid) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const T& row) { return row.uid == uid; });
    return it == rows.end() ? nullptr : &*it;
}

template <typename T> std::vector<T> liveByName(const std::vector<T>& rows) {
    std::vector<T> live;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(live),
                 [](const T& row) { return !row.stamp.removed; });
    std::stable_sort(live.begin(), live.end(), [](const T& a, const T& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return live;
}

StaffChange::Kind kindOf(const StaffMember&) {
    return StaffChange::Kind::Member;
}

StaffChange::Kind kindOf(const Section&) {
    return StaffChange::Kind::Section;
}

} // namespace

StaffDirectory::StaffDirectory(DatabaseHelper& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

Status StaffDirectory::load() {
    Result<std::vector<StaffMember>> members = db_.getStaff();
    if (!members.ok())
        return Status::failure(members.error());
    Result<std::vector<Section>> sections = db_.getSections();
    if (!sections.ok())
        return Status::failure(sections.error());
    // Both reads have succeeded by here, so a failure never leaves new members beside old
    // sections.
    members_ = std::move(members).value();
    sections_ = std::move(sections).value();
    // Sign-ins are emptied with the rows, so any that should last must be entered again after
    // load. The empty change below carries Kind::Reset and names no row.
    signedIn_.clear();
    changes.notify({});
    return {};
}

std::vector<StaffMember> StaffDirectory::members() const {
    return liveByName(members_);
}

std::vector<Section> StaffDirectory::sections() const {
    return liveByName(sections_);
}

std::optional<Section> StaffDirectory::section(const QString& uid) const {
    const Section* found = findRow(sections_, uid);
    return found && !found->stamp.removed ? std::optional(*found) : std::nullopt;
}

std::optional<StaffMember> StaffDirectory::member(const QString& uid) const {
    const StaffMember* found = findRow(members_, uid);
    return found && !found->stamp.removed ? std::optional(*found) : std::nullopt;
}

Status StaffDirectory::saveRow(const StaffMember& member) {
    return db_.saveStaffMember(member);
}

Status StaffDirectory::saveRow(const Section& section) {
    return db_.saveSection(section);
}

// Stored first: what memory holds is what the next start finds.
template <typename T> Status StaffDirectory::store(std::vector<T>& rows, const T& row, bool local) {
    if (Status saved = saveRow(row); !saved.ok())
        return saved;
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const T& held) { return held.uid == row.uid; });
    if (it == rows.end())
        rows.push_back(row);
    else
        *it = row;
    changes.notify({kindOf(row), row.uid, local});
    return {};
}

Result<QString> StaffDirectory::putMember(StaffMember member) {
    if (!staffrules::isRowName(member.name))
        return Result<QString>::failure(QStringLiteral("ad boş ya da uzun"));
    if (member.uid.isEmpty()) {
        // Removed rows count towards the limit because they stay in the vector: 480 live and 20
        // removed members leave no room for another.
        if (members_.size() >= staffrules::maxMembers)
            return Result<QString>::failure(QStringLiteral("çalışan sayısı sınırda"));
        member.uid = staffrules::newUid();
    }
    member.name = member.name.trimmed();
    // Whatever stamp the caller passed is replaced. Passing the held stamp makes the new one later
    // than it, so the edit wins on the other consoles too. The new stamp is not marked removed, so
    // putting a removed uid makes that row live again.
    member.stamp = staffrules::stampNow(
        clock_.now(), console_,
        findRow(members_, member.uid) ? &findRow(members_, member.uid)->stamp : nullptr);
    if (Status stored = store(members_, member, true); !stored.ok())
        return Result<QString>::failure(stored.error());
    return member.uid;
}

Status StaffDirectory::removeMember(const QString& uid) {
    const StaffMember* held = findRow(members_, uid);
    if (!held || held->stamp.removed)
        return Status::failure(QStringLiteral("çalışan yok"));
    // The row outlives the removal, so its salt and hash are cleared from the copy that is kept.
    StaffMember removed = withoutPin(*held);
    removed.stamp = staffrules::stampNow(clock_.now(), console_, &held->stamp);
    // Set after stampNow, which gives a stamp with the mark off.
    removed.stamp.removed = true;
    if (Status stored = store(members_, removed, true); !stored.ok())
        return stored;
    // Comes after a successful store, so a removal that fails leaves the member signed in.
    dropSignInsOf(uid);
    return {};
}

Result<QString> StaffDirectory::putSection(Section section) {
    if (!staffrules::isRowName(section.name))
        return Result<QString>::failure(QStringLiteral("ad boş ya da uzun"));
    if (section.uid.isEmpty()) {
        if (sections_.size() >= staffrules::maxSections)
            return Result<QString>::failure(QStringLiteral("bölüm sayısı sınırda"));
        section.uid = staffrules::newUid();
    }
    section.name = section.name.trimmed();
    const Section* held = findRow(sections_, section.uid);
    section.stamp = staffrules::stampNow(clock_.now(), console_, held ? &held->stamp : nullptr);
    if (Status stored = store(sections_, section, true); !stored.ok())
        return Result<QString>::failure(stored.error());
    return section.uid;
}

Status StaffDirectory::removeSection(const QString& uid) {
    const Section* held = findRow(sections_, uid);
    if (!held || held->stamp.removed)
        return Status::failure(QStringLiteral("bölüm yok"));
    Section removed = *held;
    removed.stamp = staffrules::stampNow(clock_.now(), console_, &held->stamp);
    removed.stamp.removed = true;
    return store(sections_, removed, true);
}

template <typename T>
StaffDirectory::Merge StaffDirectory::merge(std::vector<T>& rows, const T& row, int limit,
                                            QString* why) {
    const auto refused = [&](QString reason) {
        if (why)
            *why = std::move(reason);
        return Merge::Refused;
    };
    // Checked before the stamps are compared, because replaces counts an unreadable time as 0
    // instead of refusing it.
    if (std::optional<QString> problem = staffrules::problemOf(row, clock_.now()))
        return refused(*problem);
    const T* held = findRow(rows, row.uid);
    // The limit applies to new uids alone; a full directory still takes newer versions of the rows
    // it holds, removals among them.
    if (!held && int(rows.size()) >= limit)
        return refused(QStringLiteral("satır sayısı sınırda"));
    // The same row arriving twice ends here the second time: nothing is written and nobody is
    // notified.
    if (held && !staffrules::replaces(row.stamp, held->stamp))
        return Merge::Kept;
    if (Status stored = store(rows, row, false); !stored.ok())
        return refused(stored.error());
    return Merge::Taken;
}

StaffDirectory::Merge StaffDirectory::mergeMember(const StaffMember& member, QString* why) {
    const Merge merged = merge(members_, member, staffrules::maxMembers, why);
    // A removal made at another console ends the member's sign-ins here as well, but only when the
    // row was taken; a kept or refused one changes nothing.
    if (merged == Merge::Taken && member.stamp.removed)
        dropSignInsOf(member.uid);
    return merged;
}

StaffDirectory::Merge StaffDirectory::mergeSection(const Section& section, QString* why) {
    return merge(sections_, section, staffrules::maxSections, why);
}

bool StaffDirectory::checkPin(const QString& uid, const QString& pin) const {
    const std::optional<StaffMember> found = member(uid);
    if (!found)
        return false;
    // Without a PIN, an empty entry passes and a typed "1234" fails.
    if (!found->hasPin())
        return pin.isEmpty();
    // The leading :: reaches the function in pin_hash.h; without it the name would find this
    // two-argument method.
    return ::checkPin(pin, found->pinSalt, found->pinHash);
}

void StaffDirectory::signIn(const QByteArray& session, const QString& uid) {
    // A session holds one member, so a second sign-in on it replaces the first. The uid is stored
    // as given; personOf gives none while it names no live member.
    signedIn_.insert(session, uid);
    changes.notify({StaffChange::Kind::SignIn, uid, false});
}

void StaffDirectory::signOut(const QByteArray& session) {
    // take gives an empty string for an unknown session, so signing out twice notifies once.
    const QString uid = signedIn_.take(session);
    if (!uid.isEmpty())
        changes.notify({StaffChange::Kind::SignIn, uid, false});
}

void StaffDirectory::dropSignInsOf(const QString& uid) {
    bool dropped = false;
    for (auto it = signedIn_.begin(); it != signedIn_.end();)
        if (*it == uid) {
            // erase returns the next entry, so the iterator advances by hand only in the other
            // branch. However many sessions the member had, one change is sent after the loop.
            it = signedIn_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    if (dropped)
        changes.notify({StaffChange::Kind::SignIn, uid, false});
}

std::optional<StaffMember> StaffDirectory::personOf(const QByteArray& session) const {
    const auto it = signedIn_.constFind(session);
    // The member is looked up at the time of the call, so an edit to the row shows at once and a
    // removed member gives none.
    return it == signedIn_.constEnd() ? std::nullopt : member(*it);
}

std::optional<TableCover> StaffDirectory::coverOf(const QString& buttonCode) const {
    // sections() is sorted by name, so when two sections hold the same code, the one whose name
    // comes first answers.
    for (const Section& section : sections()) {
        if (!section.tables.contains(buttonCode))
            continue;
        TableCover cover{section.uid, section.name, {}, {}};
        // Uids that are removed, unknown or repeated are left out: a cover of a, b, a with b
        // removed gives just a.
        for (const QString& uid : section.cover)
            if (member(uid) && !cover.staff.contains(uid))
                cover.staff << uid;
        if (member(section.backupUid))
            cover.backup = section.backupUid;
        return cover;
    }
    return std::nullopt;
}

bool StaffDirectory::hasAnyone(const QString& buttonCode) const {
    const std::optional<TableCover> cover = coverOf(buttonCode);
    return cover && cover->hasAnyone();
}

StaffMember withPin(StaffMember member, const QString& pin) {
    // Any string is hashed here, while checkPin accepts four digits only, so callers need
    // isPinForm first or the member could never pass the check.
    const PinHash hashed = hashPin(pin);
    member.pinSalt = hashed.salt;
    member.pinHash = hashed.hash;
    return member;
}

StaffMember withoutPin(StaffMember member) {
    member.pinSalt.clear();
    member.pinHash.clear();
    return member;
}

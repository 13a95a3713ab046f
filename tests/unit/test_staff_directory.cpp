// SPDX-License-Identifier: MIT
// The venue's staff and sections: edits stored and read back, PIN checks, the rule that makes
// every console end with the same rows, and what a peer's rows may not do.
#include "staff/pin_hash.h"
#include "staff/staff_directory.h"
#include "staff/staff_rules.h"
#include "storage/database_helper.h"
#include "support/fresh_database.h"

#include <QTest>

namespace {

// The tests that build a ManualClock stand at 18:00 UTC on this day. Peer rows stamped 17:59 are
// therefore a minute old to them, and one stamped 19:00 is an hour ahead.
const QDateTime start(QDate(2026, 5, 1), QTime(18, 0), Qt::UTC);

// Builds a row as another console would send it, with the id and the stamp given by the caller.
// putMember would not do here, because it stamps an edit with this console's own time and name.
// The row carries no PIN unless the test adds one.
StaffMember peerMember(const QString& uid, const QString& name, const QString& at,
                       const QString& by, bool removed = false) {
    StaffMember member;
    member.uid = uid;
    member.name = name;
    // Filled by position: the time of the change, the console that made it, then the removal mark.
    member.stamp = {at, by, removed};
    return member;
}

// An id of the accepted form, 32 lowercase hex digits. pinChecks also uses it as an id that no
// stored member has.
const QString uidA = QStringLiteral("0123456789abcdef0123456789abcdef");

} // namespace

// QTest carries column values in a QVariant, so the StaffMember column of
// aPeersBadRowsAreRefused_data needs this. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(StaffMember)

class TestStaffDirectory : public QObject {
    Q_OBJECT

private slots:
    void editsAreStoredAndReadBackWithRemovalsKeptAsMarks() {
        FreshDatabase fresh;
        // The test never moves this clock, so all its edits fall at one and the same time and
        // their order has to come from the stamps alone.
        ManualClock clock(start);
        StaffDirectory directory(DatabaseHelper::instance(), clock);
        // The name goes into the stamp of each local edit. It is read back below as changedBy.
        directory.setConsoleName(QStringLiteral("bar"));
        // Counts only the changes made on this console; one merged from a peer would add nothing.
        int told = 0;
        const Subscription heard = directory.changes.subscribe(
            [&](const StaffChange& change) { told += change.local ? 1 : 0; });
        StaffMember ayse;
        // The spaces around the name are there to be trimmed: the stored name is compared without
        // them below.
        ayse.name = QStringLiteral("  Ayşe ");
        const Result<QString> added = directory.putMember(withPin(ayse, QStringLiteral("4321")));
        QVERIFY(added.ok());
        StaffMember burak;
        burak.name = QStringLiteral("Burak");
        burak.role = StaffRole::Manager;
        const QString burakUid = directory.putMember(burak).value();
        QVERIFY(!directory.putMember(StaffMember{}).ok()); // a blank name

        // The copy keeps its uid, so putMember changes the row instead of adding one, and it keeps
        // the PIN's salt and hash, so the PIN still passes at the end of the test.
        StaffMember edited = *directory.member(*added);
        QCOMPARE(edited.name, QStringLiteral("Ayşe"));
        edited.name = QStringLiteral("Ayşe K.");
        QVERIFY(directory.putMember(edited).ok()); // the same clock time: still a later stamp
        Section terrace;
        terrace.name = QStringLiteral("Terrace");
        terrace.tables = QStringList{QStringLiteral("101"), QStringLiteral("102")};
        // Burak is both in the cover and the backup, so that his removal has to show in both
        // places.
        terrace.cover = QStringList{*added, burakUid};
        terrace.backupUid = burakUid;
        QVERIFY(directory.putSection(terrace).ok());
        QVERIFY(directory.removeMember(burakUid).ok());
        // A member already removed cannot be removed again, although the row is still there as a
        // mark.
        QVERIFY(!directory.removeMember(burakUid).ok());
        // Five edits went through: two members added, one renamed, one section added and one
        // member removed. The blank name and the second removal were refused and must not be told.
        QCOMPARE(told, 5);

        // A second directory on the same database knows only what load() reads, so the checks from
        // here on are of the stored rows and not of the first directory's memory.
        StaffDirectory reread(DatabaseHelper::instance(), clock);
        QVERIFY(reread.load().ok());
        // members() leaves out the removed ones, while memberRows() holds them as well. The mark
        // has to stay, since its stamp is what keeps a peer's older edit from bringing the member
        // back.
        QCOMPARE(reread.members().size(), size_t(1));
        QCOMPARE(reread.members()[0].name, QStringLiteral("Ayşe K."));
        QCOMPARE(reread.memberRows().size(), size_t(2)); // the removal is a row too
        QVERIFY(reread.memberRows()[1].stamp.removed);
        QVERIFY(reread.memberRows()[1].pinHash.isEmpty());
        QCOMPARE(reread.memberRows()[1].stamp.changedBy, QStringLiteral("bar"));
        // The removed member covers nothing: the cover names the live ones only.
        const std::optional<TableCover> cover = reread.coverOf(QStringLiteral("102"));
        QVERIFY(cover);
        QCOMPARE(cover->sectionName, QStringLiteral("Terrace"));
        QCOMPARE(cover->staff, QStringList{*added});
        // Burak was the backup, and a removed backup is given as empty, not by his old uid.
        QVERIFY(cover->backup.isEmpty());
        QVERIFY(reread.hasAnyone(QStringLiteral("101")));
        QVERIFY(!reread.coverOf(QStringLiteral("999")));
        QVERIFY(!reread.hasAnyone(QStringLiteral("999")));
        // The PIN is stored only as its salted hash.
        const Rows stored = fresh.peek(QStringLiteral("SELECT pin_salt, pin_hash FROM staff"));
        QVERIFY(!stored[0].value("pin_hash").toString().contains(QStringLiteral("4321")));
        QVERIFY(reread.checkPin(*added, QStringLiteral("4321")));
    }

    // An empty `stored` means a member saved without a PIN, and an empty `given` means that none
    // was typed.
    void pinChecks_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the right PIN") << "4321"
                                       << "4321" << true;
        QTest::newRow("a wrong PIN") << "4321"
                                     << "4322" << false;
        QTest::newRow("no PIN given for a member with one") << "4321"
                                                            << "" << false;
        QTest::newRow("a member without a PIN, none given") << ""
                                                            << "" << true;
        QTest::newRow("a member without a PIN, one given") << ""
                                                           << "1234" << false;
        // The text begins with the right four digits, so a check that looked only at the start
        // would let it through.
        QTest::newRow("not four digits") << "4321"
                                         << "43210" << false;
    }
    void pinChecks() {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(bool, accepted);
        FreshDatabase fresh;
        // No clock is passed in, as time plays no part in a PIN check.
        StaffDirectory directory(DatabaseHelper::instance());
        StaffMember member;
        member.name = QStringLiteral("Cem");
        const QString uid =
            directory.putMember(stored.isEmpty() ? member : withPin(member, stored)).value();
        QCOMPARE(directory.checkPin(uid, given), accepted);
        // An unknown id is refused whatever is typed, also in the row with no PIN given, where a
        // known member without a PIN is accepted.
        QVERIFY(!directory.checkPin(uidA, given)); // nobody of that id
    }

    // Two members with the same PIN must not be recognisable by equal hashes. The fresh salt of
    // each call makes the hashes differ, and the pair has to pass the same form check that guards
    // stored values.
    void theSameSaltNeverComesTwice() {
        const PinHash a = hashPin(QStringLiteral("1111"));
        const PinHash b = hashPin(QStringLiteral("1111"));
        QVERIFY(a.salt != b.salt);
        QVERIFY(a.hash != b.hash);
        QVERIFY(isPinHashForm(a.salt, a.hash));
    }

    // Each row arrives at a console holding `held`; `wins` says whether the peer's row is taken.
    void theNewestEditWinsTiesByConsoleName_data() {
        QTest::addColumn<QString>("heldAt");
        QTest::addColumn<QString>("heldBy");
        QTest::addColumn<QString>("peerAt");
        QTest::addColumn<QString>("peerBy");
        QTest::addColumn<bool>("peerRemoves");
        QTest::addColumn<bool>("wins");
        // The two times are one millisecond apart, the smallest step this form of time can show.
        const QString t0 = "2026-05-01T17:59:00.000Z", t1 = "2026-05-01T17:59:00.001Z";
        // In this row and the next the console names point the other way: "zzz" sorts after "bar"
        // and still wins, "aaa" sorts before it and still loses. The time has to be compared first
        // and the name only on a tie.
        QTest::newRow("a newer edit is taken") << t0 << "bar" << t1 << "zzz" << false << true;
        QTest::newRow("an older edit is kept out") << t1 << "bar" << t0 << "aaa" << false << false;
        QTest::newRow("a tie goes to the name that sorts first")
            << t0 << "kitchen" << t0 << "bar" << false << true;
        QTest::newRow("a tie against a name that sorts first is kept out")
            << t0 << "bar" << t0 << "kitchen" << false << false;
        // An equal stamp is not a win. A row that comes round again is kept out, so it causes no
        // further change.
        QTest::newRow("the same edit told again changes nothing")
            << t0 << "bar" << t0 << "bar" << false << false;
        // A removal has no rank of its own: it is weighed by its stamp like any other edit, as
        // this row and the next show from both sides.
        QTest::newRow("a newer removal is taken") << t0 << "bar" << t1 << "kitchen" << true << true;
        QTest::newRow("an older removal does not undo a later edit")
            << t1 << "bar" << t0 << "kitchen" << true << false;
    }
    void theNewestEditWinsTiesByConsoleName() {
        QFETCH(QString, heldAt);
        QFETCH(QString, heldBy);
        QFETCH(QString, peerAt);
        QFETCH(QString, peerBy);
        QFETCH(bool, peerRemoves);
        QFETCH(bool, wins);
        FreshDatabase fresh;
        ManualClock clock(start);
        StaffDirectory directory(DatabaseHelper::instance(), clock);
        // The held row comes in by a merge as well, because only so can the test choose its time
        // and console name. With nothing held under that id yet, it is taken.
        QCOMPARE(directory.mergeMember(peerMember(uidA, "Held", heldAt, heldBy)),
                 StaffDirectory::Merge::Taken);
        // Same uid as the held row, so the two compete for one place and only one row is left
        // afterwards.
        const StaffDirectory::Merge merged =
            directory.mergeMember(peerMember(uidA, "Peer", peerAt, peerBy, peerRemoves));
        QCOMPARE(merged, wins ? StaffDirectory::Merge::Taken : StaffDirectory::Merge::Kept);
        const StaffMember& held = directory.memberRows().at(0);
        QCOMPARE(held.name, wins ? QStringLiteral("Peer") : QStringLiteral("Held"));
        // The mark follows the row that won. An older removal loses, so the member stays live.
        QCOMPARE(held.stamp.removed, wins && peerRemoves);
        QCOMPARE(DatabaseHelper::instance().getStaff()->at(0), held); // stored as held
    }

    // Each row departs from an acceptable one, made of uidA, "Ayşe", 17:59 and "bar", in one
    // respect, so the refusal can be traced to that.
    void aPeersBadRowsAreRefused_data() {
        QTest::addColumn<StaffMember>("member");
        const QString at = "2026-05-01T17:59:00.000Z";
        QTest::newRow("an id of another form") << peerMember("../../x", "Ayşe", at, "bar");
        QTest::newRow("a blank name") << peerMember(uidA, "  ", at, "bar");
        QTest::newRow("a name too long") << peerMember(uidA, QString(61, 'x'), at, "bar");
        QTest::newRow("a control character") << peerMember(uidA, "Ay\nşe", at, "bar");
        QTest::newRow("a time of another form") << peerMember(uidA, "Ayşe", "yesterday", "bar");
        QTest::newRow("a time far ahead, which would win every later edit")
            << peerMember(uidA, "Ayşe", "2026-05-01T19:00:00.000Z", "bar");
        QTest::newRow("a console name no topic can have")
            << peerMember(uidA, "Ayşe", at, "bar/kitchen");
        StaffMember badHash = peerMember(uidA, "Ayşe", at, "bar");
        badHash.pinSalt = QStringLiteral("c2FsdA==");
        badHash.pinHash = QStringLiteral("1234");
        QTest::newRow("a PIN hash that is no hash") << badHash;
        StaffMember hashOnly = peerMember(uidA, "Ayşe", at, "bar");
        // The hash itself is a real one, so only the empty salt can be the cause of the refusal.
        hashOnly.pinHash = hashPin("1234").hash;
        QTest::newRow("a hash without its salt") << hashOnly;
    }
    void aPeersBadRowsAreRefused() {
        QFETCH(StaffMember, member);
        FreshDatabase fresh;
        ManualClock clock(start);
        StaffDirectory directory(DatabaseHelper::instance(), clock);
        QString why;
        // The reason is an optional output; the other merges here leave it out. A refusal has to
        // fill it and must store nothing.
        QCOMPARE(directory.mergeMember(member, &why), StaffDirectory::Merge::Refused);
        QVERIFY(!why.isEmpty());
        QVERIFY(directory.memberRows().empty());
    }

    void aPeersSectionIsCheckedAndCountsAreCapped() {
        FreshDatabase fresh;
        ManualClock clock(start);
        StaffDirectory directory(DatabaseHelper::instance(), clock);
        Section section;
        section.uid = uidA;
        section.name = QStringLiteral("Garden");
        section.stamp = {QStringLiteral("2026-05-01T17:59:00.000Z"), QStringLiteral("bar"), false};
        Section tooMany = section;
        // The loop runs up to and including maxTables, which makes one table more than is allowed.
        for (int i = 0; i <= staffrules::maxTables; ++i)
            tooMany.tables << QString::number(i);
        QCOMPARE(directory.mergeSection(tooMany), StaffDirectory::Merge::Refused);
        Section badCover = section;
        // A cover lists member uids, and this entry does not have the form of one.
        badCover.cover = QStringList{QStringLiteral("somebody")};
        QCOMPARE(directory.mergeSection(badCover), StaffDirectory::Merge::Refused);
        QCOMPARE(directory.mergeSection(section), StaffDirectory::Merge::Taken);
        // Past the cap, a new row is refused; the rows held still take their edits.
        for (int i = 1; i < staffrules::maxSections; ++i) {
            Section more = section;
            // The number in hex, padded with zeros to 32 digits: 10 gives thirty-one zeros and an
            // "a". These ids have the right form and never meet uidA. Starting at 1 leaves room
            // for the section already taken, so the loop ends with exactly maxSections held.
            more.uid = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
            QCOMPARE(directory.mergeSection(more), StaffDirectory::Merge::Taken);
        }
        Section past = section;
        // A well-formed id that is not held yet, so the refusal can only come from the count.
        past.uid = QString(32, QLatin1Char('f'));
        QCOMPARE(directory.mergeSection(past), StaffDirectory::Merge::Refused);
        // Thirty seconds later than the held stamp, as an equal one would be kept out, and still
        // before the clock's 18:00.
        section.stamp.changedAt = QStringLiteral("2026-05-01T17:59:30.000Z");
        QCOMPARE(directory.mergeSection(section), StaffDirectory::Merge::Taken);
    }

    // A session leads to a person only while it is signed in and the member is live. Both ways of
    // ending it are tried.
    void aSignedInPhoneNamesItsPersonUntilTheMemberIsRemoved() {
        FreshDatabase fresh;
        StaffDirectory directory(DatabaseHelper::instance());
        StaffMember member;
        member.name = QStringLiteral("Deniz");
        const QString uid = directory.putMember(member).value();
        directory.signIn("session-1", uid);
        QCOMPARE(directory.personOf("session-1")->name, QStringLiteral("Deniz"));
        QVERIFY(!directory.personOf("session-2"));
        directory.signOut("session-1");
        QVERIFY(!directory.personOf("session-1"));
        // Signed in again so that the removal, and not the sign-out above, is what ends the
        // session.
        directory.signIn("session-1", uid);
        QVERIFY(directory.removeMember(uid).ok());
        QVERIFY(!directory.personOf("session-1"));
    }
};

// Runs under a QCoreApplication, so no display is needed. The include below brings in the
// meta-object code that moc writes for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStaffDirectory)
#include "test_staff_directory.moc"

// SPDX-License-Identifier: MIT
// The link to the venue's other consoles against a real mosquitto: this console's calls out,
// another console's (played by a peer client) in, closes and presses for the owner, one press
// heard twice, two consoles with one call, faults and the resync after a reconnection.
#include "core/running.h"
#include "core/station_settings.h"
#include "records/call_change.h"
#include "support/broker_peer.h"
#include "support/engine_fixture.h"
#include "support/mosquitto_broker.h"
#include "venue/venue_link.h"
#include "venue/venue_messages.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The key is used three ways in these tests: as the login user, as the console name and as the
// part of a topic that names the console. The whole table goes to the broker at its start, so each
// of the three can log in.
const QHash<QString, QString> users{
    {"bar", "bar-secret"}, {"upstairs", "upstairs-secret"}, {"terrace", "terrace-secret"}};

// One name fills both the login and the console name, so console "bar" logs in as "bar" and speaks
// on topics such as bistro/calls/bar/. The callers start the broker first and take the port from
// it afterwards.
VenueSettings settingsOf(const MosquittoBroker& broker, const QString& name) {
    VenueSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.port();
    settings.user = name;
    settings.password = users.value(name);
    settings.venue = MosquittoBroker::venue;
    settings.consoleName = name;
    return settings;
}

/** The engine as console "bar" on a fresh broker, and console "upstairs" as a peer client. */
struct VenueFixture {
    MosquittoBroker broker;
    EngineFixture f;
    QTemporaryDir stationDir;
    StationSettings station{stationDir.path()};
    // Held by pointer because tests drop the link and build it again while the engine and its
    // database live on.
    std::unique_ptr<Running<VenueLink>> link;

    PeerContext context() { return {f.engine(), f.settings(), f.translator, station, f.clock}; }
    std::unique_ptr<BrokerPeer> upstairs;

    // Returns an empty text on success, otherwise what went wrong. The broker comes first because
    // the link's settings need its port, and the button is in place before the engine starts, so
    // that press(1, ...) has something to refer to.
    QString start(std::optional<VenueSettings> settings = {}) {
        if (QString error = broker.start(users); !error.isEmpty())
            return error;
        f.addButton("1", "Bahçe", "Servis", "Hesap");
        f.start();
        link = std::make_unique<Running<VenueLink>>(context(),
                                                    settings.value_or(settingsOf(broker, "bar")));
        // The topics used here lie under bistro/, so this one subscription hears them, and a test
        // picks its own out afterwards with on(topic).
        upstairs = std::make_unique<BrokerPeer>(broker, "upstairs", users.value("upstairs"),
                                                QStringList{"bistro/#"});
        if (!upstairs->waitConnected())
            return QStringLiteral("the peer did not connect: ") + broker.log();
        return {};
    }
    // Looks for the line the link writes once it has synchronised. The lines pile up, so a test
    // that waits for a second synchronisation must clear them first, or the old line satisfies
    // this at once.
    bool synced(int ms = 8000) {
        return QTest::qWaitFor(
            [this] { return !f.console.lines.filter("Aracıyla eşitlendi").isEmpty(); }, ms);
    }
    /**
     * The link has handled all the peer sent before: it refuses, last, a close of a call it does
     * not hold, named for this barrier alone (its line may be only counted, not written).
     */
    bool barrier() {
        // A new number for each barrier keeps the refusal of an earlier one from passing for this
        // one. The first is 9-1111-1, and no test presses the pair (9, 1111).
        const QString id = QStringLiteral("9-1111-%1").arg(++barriers);
        bool refused = false;
        const QMetaObject::Connection watch =
            QObject::connect(&link->refusals(), &RefusalLog::noted, [&](const QString& line) {
                // The colon before and the bracket after fix both ends of the id: without the
                // bracket, 9-1111-1 would also be found in a line about 9-1111-10.
                refused |= line.contains(": " + id + " (");
            });
        // Sent by the same peer as the test's own messages, because the barrier rests on one
        // client's messages being handled in the order they were sent. It says nothing about
        // messages from another client.
        upstairs->publish("bistro/close/bar/" + id + "/upstairs",
                          venuemsg::encodeClose("upstairs"));
        const bool handled = QTest::qWaitFor([&] { return refused; }, 5000);
        // The lambda writes to a local variable, so it must be disconnected before the return, or
        // a later refusal would write to a variable that is gone.
        QObject::disconnect(watch);
        return handled;
    }
    int barriers = 0;
    /** Another console's open call of the pair (1, tus), first pressed `offsetMs` from now. */
    Cagri theirs(qint64 offsetMs, const QString& tus = "1000", int count = 1) const {
        return Cagri("1", "Bahçe", isoDateTimeText(f.clock.now().addMSecs(offsetMs)), Durum::Active,
                     tus, "Servis", "", "", count);
    }
    // Sent as retained, like a console's real calls: the broker keeps the last state of each topic
    // for whoever subscribes later.
    void publishTheirs(const Cagri& call) {
        upstairs->publish("bistro/calls/upstairs/" + callId(call),
                          venuemsg::encodeCallState(call, 0, "upstairs"), true);
    }
    /** Upstairs as its console would be: counts the renews it got for `call` and says so. */
    void confirm(const Cagri& call, const QString& renewTopic) {
        QStringList counted;
        int presses = 0;
        for (const BrokerPeer::Message& message : upstairs->on(renewTopic)) {
            const auto renew = venuemsg::decodeRenew(message.payload);
            // The confirmation goes by press id, with the sender's name in front, and not by the
            // number: a hand-over of 0 presses leaves the count as it was and is still confirmed.
            counted << "bar/" + renew->press;
            presses += renew->presses;
        }
        // Only the count changes. The pair and the time stay, so callId gives the same id and the
        // message replaces the state published before.
        const Cagri renewed = call.copyWith({{}, {}, {}, call.count() + presses});
        upstairs->publish("bistro/calls/upstairs/" + callId(call),
                          venuemsg::encodeCallState(renewed, 0, "upstairs", {}, counted), true);
    }
    /** Past the time a press handed over waits for its confirmation. */
    void pastTheConfirmation() {
        f.clock.advanceMs(VenueTimings{}.confirmMs + 100);
        QTest::qWait(200);
    }
    // Needs an open call here, as it takes the front of the list. Tests that close the call
    // therefore keep the id, or the topic made from it, beforehand.
    QString ownId() const { return callId(*f.engine().callList().front()); }
    // Each stored row as "tus durum xcount", oldest first: "1000 0 x2" is an open call pressed
    // twice, "1000 1 x2" the same call closed. Closed rows are included, so an empty list means
    // that no row exists at all, not merely that none is open.
    QStringList rows() {
        QStringList found;
        for (const Row& row : f.db.peek("SELECT tus, durum, count FROM cagri ORDER BY id"))
            found << QStringLiteral("%1 %2 x%3")
                         .arg(row.value("tus").toString(), row.value("durum").toString(),
                              row.value("count").toString());
        return found;
    }
};

// A macro and not a function because QVERIFY2 returns from the function it stands in: inside a
// helper, a failure would end the helper and the test would go on. The inner braces keep the name
// error free for the test itself.
#define START(v)                                                                                   \
    VenueFixture v;                                                                                \
    {                                                                                              \
        const QString error = v.start();                                                           \
        QVERIFY2(error.isEmpty(), qPrintable(error));                                              \
        QVERIFY2(v.synced(), qPrintable(v.f.console.lines.join('\n')));                            \
    }

} // namespace

// Every data row runs its test function anew with its own VenueFixture, and so with its own broker
// and database: no retained message or row passes from one case to the next.
class TestVenueLink : public QObject {
    Q_OBJECT

private slots:
    void ownCallsAreRetainedUnderTheConsolesNameTillTheyClose() {
        START(v);
        v.f.press(1, "1000");
        const QString topic = "bistro/calls/bar/" + v.ownId();
        QTRY_VERIFY(!v.upstairs->on(topic).isEmpty());
        const auto first = venuemsg::decodeCallState(v.upstairs->on(topic).last().payload);
        QVERIFY(first.ok());
        QCOMPARE(first->call->masaadi(), "Bahçe");
        QCOMPARE(first->heardBy, "bar");
        // The second press falls on the same open call, so it is published on the same topic with
        // count 2, not as a call with a new id.
        v.f.clock.advanceSecs(2);
        v.f.press(1, "1000");
        QTRY_COMPARE(venuemsg::decodeCallState(v.upstairs->on(topic).last().payload)->call->count(),
                     2);
        // Kept before the clock moves on by 5 s: if the new setting were taken for a press, the
        // time published with it would differ from this one.
        const QString pressedAt =
            venuemsg::decodeCallState(v.upstairs->on(topic).last().payload)->pressedAt;
        // A new delay setting travels with the call, and is no press of it.
        v.f.clock.advanceSecs(5);
        v.f.settings().updateSelectedGecikme(std::chrono::seconds(90));
        QTRY_COMPARE(venuemsg::decodeCallState(v.upstairs->on(topic).last().payload)->lateSeconds,
                     90);
        QCOMPARE(venuemsg::decodeCallState(v.upstairs->on(topic).last().payload)->pressedAt,
                 pressedAt);
        v.f.engine().closeCall("1", "1000");
        // In MQTT an empty retained message removes the one the broker holds, so a console that
        // subscribes later does not see the closed call.
        QTRY_VERIFY(v.upstairs->on(topic).last().payload.isEmpty());
    }

    void aPressOfAPairAnotherConsoleHoldsIsHandedThere_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("the owner confirms it counted it: not stored here") << true << QStringList{};
        QTest::newRow("no confirmation in time: stored here, at the time it came")
            << false << QStringList{"1000 0 x1"};
    }
    // The link learns of the other console's call, and a press of the same pair then leaves as a
    // renew to the owner instead of becoming a row here. What follows depends on the owner: its
    // confirmation ends the matter, while silence past the limit brings the press back as a call
    // of this console.
    void aPressOfAPairAnotherConsoleHoldsIsHandedThere() {
        QFETCH(bool, confirmed);
        QFETCH(QStringList, rows);
        START(v);
        const Cagri call = v.theirs(0);
        v.publishTheirs(call);
        QTRY_COMPARE(v.link->others().calls().size(), 1u);
        QCOMPARE(v.f.sounds->size(), 1); // the alert follows the other console's new call
        v.f.clock.advanceMs(4000);
        // Noted before the clock goes past the confirmation time, because a press stored late must
        // carry the moment it was heard, not the moment the waiting ended.
        const QDateTime pressed = v.f.clock.now();
        v.f.press(1, "1000");
        const QString renewTopic = "bistro/renew/upstairs/" + callId(call) + "/bar";
        QTRY_COMPARE(v.upstairs->on(renewTopic).size(), 1);
        // The second sound comes with the press itself, before any confirmation: the staff are
        // alerted whoever ends up holding the call.
        QCOMPARE(v.f.sounds->size(), 2);
        const auto renew = venuemsg::decodeRenew(v.upstairs->on(renewTopic).front().payload);
        QCOMPARE(renew->by, "bar");
        QCOMPARE(renew->presses, 1);
        QVERIFY(!renew->carried);
        if (confirmed) {
            v.confirm(call, renewTopic);
            // The confirmation must have been handled before the clock jumps, or the time limit
            // could run out first and the press would be stored here after all.
            QVERIFY(v.barrier());
        }
        v.pastTheConfirmation();
        // In the confirmed case the table is already empty, so this comparison passes at once. It
        // is the wait just before it that gives a wrongly stored row the time to appear.
        QTRY_COMPARE(v.rows(), rows);
        if (!confirmed)
            QCOMPARE(v.f.engine().callList().front()->zaman(), isoDateTimeText(pressed));
    }

    // The call starts with one press, so the expected count is 1 plus what the owner accepts. A
    // press within 3 s of its own is taken for the same one, and a press id already seen is not
    // counted again.
    void pressesFromElsewhereAreCountedByTheOwner_data() {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<QStringList>("pressIds");
        QTest::addColumn<bool>("carried");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("row");
        QTest::newRow("a press heard only there")
            << 4000 << QStringList{"p1"} << false << 1 << "1000 0 x2";
        QTest::newRow("the same press, heard here too within 3 s")
            << 1000 << QStringList{"p1"} << false << 1 << "1000 0 x1";
        QTest::newRow("a message the broker delivers twice")
            << 4000 << QStringList{"p1", "p1"} << false << 1 << "1000 0 x2";
        // Carried presses were already counted as separate ones by the other console, so the 3 s
        // rule does not swallow them: 1 + 2 gives x3 after only 1 s.
        QTest::newRow("presses carried from a call taken back there")
            << 1000 << QStringList{"p1"} << true << 2 << "1000 0 x3";
        // The limit works out at one press a second: 4 s since the press here plus 3 s of
        // tolerance allow 7, and 1 + 7 gives x8. The next case reaches the same 7 with ten
        // separate messages, so the limit holds for their sum and not for each message.
        QTest::newRow("a thousand presses in one: what a receiver could hear in 4 + 3 s")
            << 4000 << QStringList{"p1"} << false << 1000 << "1000 0 x8";
        QTest::newRow("one press a message, ten messages: no more all the same")
            << 4000 << QStringList{"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"}
            << false << 1 << "1000 0 x8";
    }
    void pressesFromElsewhereAreCountedByTheOwner() {
        QFETCH(int, afterMs);
        QFETCH(QStringList, pressIds);
        QFETCH(bool, carried);
        QFETCH(int, presses);
        QFETCH(QString, row);
        START(v);
        v.f.press(1, "1000");
        v.f.clock.advanceMs(afterMs);
        for (const QString& press : pressIds)
            v.upstairs->publish("bistro/renew/bar/" + v.ownId() + "/upstairs",
                                venuemsg::encodeRenew({"upstairs", presses, press, carried}));
        // Some cases expect the row to stay as it was, and a comparison made too early would pass
        // before the messages had arrived.
        QVERIFY(v.barrier());
        QCOMPARE(v.rows(), QStringList{row});
    }

    // A close names one call by its full id, time included, and not just the pair. A late close
    // for an earlier call of the same table and button must not end the one open now.
    void onlyTheOwnerClosesACall() {
        START(v);
        v.f.press(1, "1000");
        const QString id = v.ownId();
        v.upstairs->publish("bistro/close/bar/1-1000-20200101000000000/upstairs",
                            venuemsg::encodeClose("upstairs")); // an earlier call of the pair
        QVERIFY(v.barrier());
        QCOMPARE(v.rows(), QStringList{"1000 0 x1"});
        v.upstairs->publish("bistro/close/bar/" + id + "/upstairs",
                            venuemsg::encodeClose("upstairs"));
        QTRY_COMPARE(v.rows(), QStringList{"1000 1 x1"});
        QVERIFY(v.f.engine().callList().empty());
        QVERIFY(v.f.takeBannerTitles().contains("Call Completed"));
        // The owner clears its retained state, and that is how the console that asked learns that
        // the close was carried out.
        QTRY_VERIFY(v.upstairs->on("bistro/calls/bar/" + id).last().payload.isEmpty());
    }

    // Another console's take: the owner stores the first taker and tells every console, the
    // call stays open, a later take changes nothing, and a close names the person who closed.
    void aTakeIsNotedByTheOwnerAndToldToTheVenue() {
        START(v);
        v.f.press(1, "1000");
        const QString id = v.ownId();
        v.upstairs->publish("bistro/take/bar/" + id + "/upstairs",
                            venuemsg::encodeTake("upstairs", "Ayşe"));
        QTRY_COMPARE(v.f.engine().callList().front()->takenBy(), QStringLiteral("Ayşe"));
        // Gives an empty text while nothing has arrived or the last message cannot be read, so the
        // retrying comparison can go on asking instead of failing on a missing message.
        const auto toldTaker = [&] {
            const auto told = v.upstairs->on("bistro/calls/bar/" + id);
            const auto state = told.isEmpty() ? Result<venuemsg::CallState>::failure("none")
                                              : venuemsg::decodeCallState(told.last().payload);
            return state.ok() ? state->call->takenBy() : QString();
        };
        QTRY_COMPARE(toldTaker(), QStringLiteral("Ayşe"));
        v.upstairs->publish("bistro/take/bar/" + id + "/upstairs",
                            venuemsg::encodeTake("upstairs", "Mehmet"));
        QVERIFY(v.barrier());
        QCOMPARE(v.f.engine().callList().front()->takenBy(), QStringLiteral("Ayşe"));
        QCOMPARE(v.rows(), QStringList{"1000 0 x1"});
        // Closed by someone other than the taker on purpose: the row must then hold Mehmet as the
        // one who closed and still Ayşe as the one who took the call.
        v.upstairs->publish("bistro/close/bar/" + id + "/upstairs",
                            venuemsg::encodeClose("upstairs", "Mehmet"));
        QTRY_COMPARE(v.rows(), QStringList{"1000 1 x1"});
        const Rows closed = v.f.db.peek("SELECT onaylayan, taken_by FROM cagri");
        QCOMPARE(closed.front().value("onaylayan").toString(), QStringLiteral("Mehmet"));
        QCOMPARE(closed.front().value("taken_by").toString(), QStringLiteral("Ayşe"));
    }

    void aCloseAskedWhileTheOwnerIsAwayIsActedOnWhenItReturns() {
        START(v);
        v.f.press(1, "1000");
        const QString id = v.ownId();
        v.link.reset(); // says "offline" and leaves; its session stays with the broker
        v.upstairs->publish("bistro/close/bar/" + id + "/upstairs",
                            venuemsg::encodeClose("upstairs"));
        // A barrier is no use here, as no link is there to refuse its message. The real wait gives
        // the broker time to receive the close and shows that the row stays open meanwhile.
        QTest::qWait(200);
        QCOMPARE(v.rows(), QStringList{"1000 0 x1"});
        // Built with the same settings and console name, so that the broker can match it to the
        // session it kept and deliver the waiting close.
        v.link = std::make_unique<Running<VenueLink>>(v.context(), settingsOf(v.broker, "bar"));
        QTRY_COMPARE(v.rows(), QStringList{"1000 1 x1"});
    }

    // The offsets count from this console's first press. At -500 ms both heard one press, so 0 are
    // carried; at -10000 ms the calls are separate and both presses here go over; at +500 ms this
    // call is the older one and nothing is sent.
    void twoConsolesWithOneCallKeepTheFirst_data() {
        QTest::addColumn<int>("theirOffsetMs");
        QTest::addColumn<int>("ownPresses");
        QTest::addColumn<int>("carried"); // presses sent to the other console; -1: none asked
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("theirs pressed first: the same press, taken back once confirmed")
            << -500 << 1 << 0 << true << QStringList{};
        QTest::newRow("theirs much older: this call's presses go there")
            << -10000 << 2 << 2 << true << QStringList{};
        QTest::newRow("a call dated long ago that never confirms: the row stays")
            << -3600000 << 1 << 1 << false << QStringList{"1000 0 x1"};
        QTest::newRow("this one pressed first: it stays")
            << 500 << 1 << -1 << false << QStringList{"1000 0 x1"};
    }
    void twoConsolesWithOneCallKeepTheFirst() {
        QFETCH(int, theirOffsetMs);
        QFETCH(int, ownPresses);
        QFETCH(int, carried);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, rows);
        START(v);
        // Made before the loop moves the clock, so the offset is measured from the first press
        // here and not from the last.
        const Cagri call = v.theirs(theirOffsetMs);
        // The clock moves 2 s after each press, enough for the next to count as a press of its
        // own: two rounds give one row with x2.
        for (int i = 0; i < ownPresses; ++i, v.f.clock.advanceSecs(2))
            v.f.press(1, "1000");
        const QStringList before = v.rows();
        v.publishTheirs(call);
        QVERIFY(v.barrier());
        QCOMPARE(v.rows(), before); // nothing goes on what another console says alone
        const QString renewTopic = "bistro/renew/upstairs/" + callId(call) + "/bar";
        // 0 and -1 are different outcomes: a hand-over with nothing to add still sends a message,
        // because its press id is what the owner confirms, while -1 means that no message goes
        // out.
        QTRY_COMPARE(v.upstairs->on(renewTopic).size(), carried >= 0 ? 1 : 0);
        if (carried >= 0) {
            const auto renew = venuemsg::decodeRenew(v.upstairs->on(renewTopic).front().payload);
            QCOMPARE(renew->presses, carried);
            QVERIFY(renew->carried);
        }
        if (confirmed)
            v.confirm(call, renewTopic);
        // Makes sure a confirmation just sent has been handled before the time limit is passed.
        QVERIFY(v.barrier());
        v.pastTheConfirmation();
        QTRY_COMPARE(v.rows(), rows);
    }

    // A row may go only when every hand-over made for it is confirmed. Here two are under way, the
    // first for the original press and the second for the one that came while waiting, and
    // confirming only one must leave the row with both its presses.
    void aPressDuringAHandOverGoesOverTooBeforeTheRowGoes() {
        START(v);
        v.f.press(1, "1000");
        const Cagri call = v.theirs(-10000);
        v.publishTheirs(call);
        const QString renewTopic = "bistro/renew/upstairs/" + callId(call) + "/bar";
        QTRY_COMPARE(v.upstairs->on(renewTopic).size(), 1);
        v.f.clock.advanceSecs(4); // past the 3 s in which it could be their press heard again
        v.f.press(1, "1000");     // pressed again while the first hand-over waits
        QTRY_COMPARE(v.upstairs->on(renewTopic).size(), 2);
        QCOMPARE(venuemsg::decodeRenew(v.upstairs->on(renewTopic).at(1).payload)->presses, 1);
        // Confirming the first alone is not enough: the second press is not counted there yet.
        const QString first =
            "bar/" + venuemsg::decodeRenew(v.upstairs->on(renewTopic).front().payload)->press;
        // The count of 2 is the other console's own press plus the first one handed over. Only the
        // first press id is listed as counted, so the second is still open.
        v.upstairs->publish(
            "bistro/calls/upstairs/" + callId(call),
            venuemsg::encodeCallState(call.copyWith({{}, {}, {}, 2}), 0, "upstairs", {}, {first}),
            true);
        QVERIFY(v.barrier());
        QCOMPARE(v.rows(), QStringList{"1000 0 x2"});
        // Reads both renews and lists both ids, which frees the row to be removed.
        v.confirm(call, renewTopic);
        QTRY_COMPARE(v.rows(), QStringList{});
    }

    void whatIsNotUnderstoodChangesNothing_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QByteArray>("payload");
        // An id is the table, the code and the time down to the millisecond with its punctuation
        // taken out: 2025-03-05T12:00:00.000 becomes 20250305120000000.
        const QString call = "bistro/calls/upstairs/1-1000-20250305120000000";
        QTest::newRow("not JSON") << call << QByteArray("{{{");
        QTest::newRow("another version") << call << QByteArray(R"({"v":2})");
        // 17 × 1024 is 17408 bytes, above the limit of 16384.
        QTest::newRow("over 16 KiB") << call << QByteArray(17 * 1024, ' ');
        // Well formed in itself, but the content is for table 2 while the id in the topic begins
        // with table 1.
        QTest::newRow("a call whose content names another")
            << call
            << venuemsg::encodeCallState(Cagri("2", "x", "2025-03-05T12:00:00.000", Durum::Active,
                                               "1000", "y", "", "", 1),
                                         0, "upstairs");
        QTest::newRow("a call id of letters") << "bistro/calls/upstairs/abc" << QByteArray("{}");
        QTest::newRow("a presence of neither")
            << "bistro/consoles/upstairs" << QByteArray(R"({"v":1,"status":"busy"})");
        QTest::newRow("a press without its id")
            << "bistro/renew/bar/1-1000-20250305120000000/upstairs"
            << QByteArray(R"({"v":1,"by":"upstairs","presses":1,"carried":false})");
        QTest::newRow("a close naming another console than its sender")
            << "bistro/close/bar/1-1000-20250305120000000/upstairs"
            << venuemsg::encodeClose("terrace");
        QTest::newRow("a press naming another console than its sender")
            << "bistro/renew/bar/1-1000-20250305120000000/upstairs"
            << venuemsg::encodeRenew({"terrace", 1, "p1", false});
        QTest::newRow("a take naming another console than its sender")
            << "bistro/take/bar/1-1000-20250305120000000/upstairs"
            << venuemsg::encodeTake("terrace", "Ayşe");
        QTest::newRow("a take by nobody") << "bistro/take/bar/1-1000-20250305120000000/upstairs"
                                          << QByteArray(R"({"v":1,"by":"upstairs","person":""})");
        QTest::newRow("a close that is an array")
            << "bistro/close/bar/1-1000-20250305120000000/upstairs" << QByteArray("[]");
    }
    void whatIsNotUnderstoodChangesNothing() {
        QFETCH(QString, topic);
        QFETCH(QByteArray, payload);
        START(v);
        v.f.press(1, "1000");
        const QStringList before = v.rows();
        // Calls and presences are states, which the broker keeps; closes, takes and presses are
        // requests made once and are not retained.
        v.upstairs->publish(topic, payload,
                            topic.contains("/calls/") || topic.contains("/consoles/"));
        QVERIFY(v.barrier());
        // Exactly one line, for the message under test. The barrier's own refusal does not disturb
        // the count, as a close for a call not held is reported with a different text.
        QCOMPARE(v.f.console.lines.filter("Aracıdan gelen ileti yok sayıldı").size(), 1);
        QCOMPARE(v.rows(), before);
        QVERIFY(v.link->others().calls().empty());
        QCOMPARE(v.link->status().state, BrokerStatus::State::Connected);
    }

    // Each round sends three messages that are refused for different reasons: a close and a press
    // for a call not held here, and a payload that cannot be read. That makes 600 messages, which
    // must leave only two lines for each kind.
    void aFloodOfRefusedMessagesCostsALineAKind() {
        START(v);
        constexpr int flood = 200;
        const qsizetype from = v.f.console.lines.size();
        for (int i = 0; i < flood; ++i) {
            // A different id each time, so the lines must be grouped by the kind of refusal and
            // not by equal text.
            const QString id = QStringLiteral("1-1000-%1").arg(20250305120000000 + i);
            v.upstairs->publish("bistro/close/bar/" + id + "/upstairs",
                                venuemsg::encodeClose("upstairs"));
            v.upstairs->publish("bistro/renew/bar/" + id + "/upstairs",
                                venuemsg::encodeRenew({"upstairs", 1, QString::number(i), false}));
            v.upstairs->publish("bistro/close/bar/" + id + "/upstairs", "{{{");
        }
        QVERIFY(v.barrier());
        v.link.reset(); // writes what was only counted
        // Each kind: its first line at once, the rest in one line with their count.
        const QStringList lines = v.f.console.lines.mid(from);
        static const QRegularExpression times(" \\((\\d+) kez\\)$");
        // The closes come to one more than the others because the barrier is itself a refused
        // close: 201 against 200.
        for (const auto& [head, refused] : {std::pair{"Kapatma isteği yok sayıldı", flood + 1},
                                            {"Basış yok sayıldı", flood},
                                            {"Aracıdan gelen ileti yok sayıldı", flood}}) {
            const QStringList ofKind = lines.filter(QRegularExpression(QString("^") + head));
            QCOMPARE(ofKind.size(), 2);
            // The last line counts only what the first did not show, so 1 is added back: a line
            // ending in "(200 kez)" and the one before it make 201 closes.
            QCOMPARE(times.match(ofKind.last()).captured(1).toInt() + 1, refused);
        }
    }

    void afterAReconnectionTheBrokersStateIsTheTruth() {
        START(v);
        v.f.press(1, "1000");
        // A different code, so this call is not in dispute with the one pressed here and both
        // consoles keep their own.
        v.publishTheirs(v.theirs(-1000, "0100"));
        QTRY_COMPARE(v.link->others().calls().size(), 1u);
        v.upstairs.reset();
        v.broker.stop();
        QTRY_COMPARE(v.link->status().state, BrokerStatus::State::Unreachable);
        // Lost, not never reached: the screens tell when the others were last known.
        QCOMPARE(v.link->status().lastContact, v.f.clock.now());
        QVERIFY(!v.link->status().neverReached());
        v.f.clock.advanceSecs(2);
        v.f.press(1, "1000"); // alone meanwhile: counted here
        // Without this, synced() would find the line of the first synchronisation and return
        // before the link had reconnected.
        v.f.console.lines.clear();
        // A broker that lost its disk: the other console's call is gone, ours must come back.
        QVERIFY(v.broker.restart(false).isEmpty());
        // Given longer than at the start, because the link must first find the broker again before
        // it can synchronise.
        QVERIFY2(v.synced(15000), qPrintable(v.f.console.lines.join('\n')));
        QVERIFY(v.link->others().calls().empty());
        // A client that joins only now receives what the broker holds as retained. A single
        // message on bar's topic therefore shows that this console's call was published again and
        // that nothing of upstairs is left.
        BrokerPeer terrace(v.broker, "terrace", users.value("terrace"), {"bistro/calls/#"});
        QTRY_COMPARE(terrace.messages.size(), 1);
        QCOMPARE(terrace.messages.front().topic, "bistro/calls/bar/" + v.ownId());
        // The press made while the broker was down is included: 1 before and 1 during the outage.
        QCOMPARE(venuemsg::decodeCallState(terrace.messages.front().payload)->call->count(), 2);
    }

    void theStatusSaysWhyThereIsNoLink_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tls"); // "", "ca": the run's CA, "system": the system's CAs
        QTest::addColumn<BrokerStatus::State>("state");
        QTest::addColumn<BrokerStatus::Refusal>("refusal");
        using State = BrokerStatus::State;
        using Refusal = BrokerStatus::Refusal;
        QTest::newRow("the right password") << "bar"
                                            << "bar-secret"
                                            << "" << State::Connected << Refusal::None;
        QTest::newRow("a wrong password: the login refused")
            << "bar"
            << "guess"
            << "" << State::Refused << Refusal::Login;
        QTest::newRow("a user the broker does not know: the login refused")
            << "nobody"
            << "guess"
            << "" << State::Refused << Refusal::Login;
        QTest::newRow("TLS with the venue's CA") << "bar"
                                                 << "bar-secret"
                                                 << "ca" << State::Connected << Refusal::None;
        // The certificate is turned down during the TLS handshake, before any login is sent, so
        // the state is Unreachable and there is no refusal to report.
        QTest::newRow("TLS trusting only the system's CAs")
            << "bar"
            << "bar-secret"
            << "system" << State::Unreachable << Refusal::None;
    }
    // Does without START, which would wait for a synchronisation that most of these cases never
    // reach. It starts only the broker and the engine and builds its own link, which goes before
    // the fixture it uses.
    void theStatusSaysWhyThereIsNoLink() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, tls);
        QFETCH(BrokerStatus::State, state);
        QFETCH(BrokerStatus::Refusal, refusal);
        VenueFixture v;
        QVERIFY(v.broker.start(users).isEmpty());
        VenueSettings settings = settingsOf(v.broker, "bar");
        settings.user = user;
        settings.password = password;
        if (!tls.isEmpty()) {
            settings.tls = true;
            // TLS checks the certificate against the host name it was asked to reach, so the name
            // is used here in place of the numeric address.
            settings.host = "localhost";
            settings.port = v.broker.tlsPort();
            settings.caFile = tls == "ca" ? v.broker.caFile() : QString();
        }
        v.f.start();
        Running<VenueLink> link(v.context(), settings);
        QTRY_COMPARE_WITH_TIMEOUT(link.status().state, state, 10000);
        QCOMPARE(link.status().refusal, refusal);
        // Never up since it started: nothing is known of the other consoles.
        QCOMPARE(link.status().neverReached(), state != BrokerStatus::State::Connected);
        // Checked in every case, successful or refused: the password must not turn up in what is
        // written to the console.
        QVERIFY(!v.f.console.lines.join('\n').contains(password));
    }
};

// Runs without a graphical interface but with a core application, whose event loop the waits in
// these tests need for network traffic and timers.
QTEST_GUILESS_MAIN(TestVenueLink)
#include "test_venue_link.moc"

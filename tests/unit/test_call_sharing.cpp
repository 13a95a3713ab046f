// SPDX-License-Identifier: MIT
// The call engine with other consoles beside it: where a press goes, presses counted elsewhere,
// a call taken back, and reminders of calls other consoles hold.
#include "storage/database_helper.h"
#include "support/engine_fixture.h"

#include <QTest>

namespace {

/** The other consoles, as the engine sees them: a route for every press, and their calls. */
struct ScriptedConsoles : OtherConsoles {
    // The answer to each press; unless a test changes it, the press is left to this console.
    PressRoute route = PressRoute::Here;
    // The questions in the order they came, such as "1-1000", with " open" added when the engine
    // said it already has an open call.
    QStringList asked;
    std::vector<CagriPtr> calls;

    PressRoute routePress(const QString& code, const QString& tus, bool openHere) override {
        asked << QStringLiteral("%1-%2%3").arg(code, tus, openHere ? " open" : "");
        return route;
    }
    std::vector<CagriPtr> openCalls() const override { return calls; }
};

// Reads the table itself rather than the engine's list. "1/1000 0 x3" means button 1, key 1000,
// durum 0, count 3.
QStringList rows(EngineFixture& f) {
    QStringList found;
    for (const Row& row : f.db.peek("SELECT butonkodu, tus, durum, count FROM cagri ORDER BY id"))
        found << QStringLiteral("%1/%2 %3 x%4")
                     .arg(row.value("butonkodu").toString(), row.value("tus").toString(),
                          row.value("durum").toString(), row.value("count").toString());
    return found;
}

} // namespace

class TestCallSharing : public QObject {
    Q_OBJECT

private slots:
    void aPressGoesWhereTheOtherConsolesSay_data() {
        QTest::addColumn<OtherConsoles::PressRoute>("route");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("sounds");
        QTest::newRow("here: a call of this console")
            << OtherConsoles::PressRoute::Here << QStringList{"1/1000 0 x1"} << 1;
        QTest::newRow("forwarded: counted by its owner, heard here")
            << OtherConsoles::PressRoute::Forwarded << QStringList{} << 1;
        QTest::newRow("the same press, counted by another console")
            << OtherConsoles::PressRoute::SamePress << QStringList{} << 0;
    }
    void aPressGoesWhereTheOtherConsolesSay() {
        QFETCH(OtherConsoles::PressRoute, route);
        QFETCH(QStringList, stored);
        QFETCH(int, sounds);
        EngineFixture f;
        // The last key is the cancel key and the two before it have no request, so 0001 cancels
        // and 0110 means nothing.
        f.addButton("1", "Bahçe", "Servis", "-", "-", "cancel");
        f.start();
        ScriptedConsoles others;
        others.route = route;
        // The engine gets the address, so its questions are recorded in this very object.
        f.engine().setOtherConsoles(&others);
        f.press(1, "1000");
        // Checked before the other two keys are pressed, since those could change the rows and the
        // sounds.
        QCOMPARE(rows(f), stored);
        QCOMPARE(f.sounds->size(), sounds);
        // A cancel key and an unknown key are this console's own business.
        f.press(1, "0001");
        f.press(1, "0110");
        // Still one question: neither later press was passed to the other consoles.
        QCOMPARE(others.asked, QStringList{"1-1000"});
    }

    void anOpenCallIsStillAskedAbout() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.start();
        // No other consoles are set yet, so this press opens a call here without a question.
        f.press(1, "1000");
        ScriptedConsoles others;
        others.route = OtherConsoles::PressRoute::SamePress;
        f.engine().setOtherConsoles(&others);
        f.clock.advanceSecs(2);
        f.press(1, "1000");
        QCOMPARE(others.asked, QStringList{"1-1000 open"});
        // The count stays 1, because the answer says that this press was already counted
        // elsewhere.
        QCOMPARE(rows(f), QStringList{"1/1000 0 x1"});
    }

    void pressesHeardElsewhereRenewAsPressesHere() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.start();
        f.press(1, "1000");
        // Takes away the banners of the first press, so the check below sees only the one of the
        // renewal.
        f.takeBannerTitles();
        // Two presses are added in one step: the count goes from 1 to 3, with one banner and one
        // more sound.
        QVERIFY(f.engine().renewFromElsewhere("1", "1000", 2));
        QCOMPARE(rows(f), QStringList{"1/1000 0 x3"});
        QCOMPARE(f.engine().callList().front()->count(), 3);
        QCOMPARE(f.takeBannerTitles(), QStringList{"Call Repeated"});
        QCOMPARE(f.sounds->size(), 2);
        // No call is open for this key, so the engine refuses and opens none.
        QVERIFY(!f.engine().renewFromElsewhere("1", "0100", 1));
        QCOMPARE(rows(f), QStringList{"1/1000 0 x3"});
    }

    void aCallTakenBackLeavesNoTrace() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis", "Hesap");
        f.start();
        f.press(1, "1000");
        f.press(1, "0100");
        // Holds the call itself, so its start time can still be read while the engine drops it
        // from the list.
        const CagriPtr first = f.engine().callList().front();
        // Button and key match an open call, but the start time does not, so nothing is withdrawn.
        QVERIFY(!f.engine().withdrawCall("1", "1000", "2020-01-01T00:00:00.000"));
        QVERIFY(f.engine().withdrawCall("1", "1000", first->zaman()));
        // The row is deleted, not closed, so the call won't turn up in the history either.
        QCOMPARE(rows(f), QStringList{"1/0100 0 x1"});
        QCOMPARE(f.engine().callList().size(), 1u);
        // The other call is still closed through the row ids the engine keeps.
        f.engine().closeCall("1", "0100");
        QCOMPARE(rows(f), QStringList{"1/0100 1 x1"});
    }

    void theReminderCountsTheOtherConsolesCalls() {
        EngineFixture f;
        // This console has no calls of its own, so the reminder can only come from the other one.
        f.start();
        f.settings().updateSelectedHatirlatma(std::chrono::seconds(60));
        ScriptedConsoles others;
        others.calls.push_back(
            std::make_shared<const Cagri>("7", "Teras", isoDateTimeText(f.clock.now()),
                                          Durum::Active, "1000", "Servis", "", "", 1));
        f.engine().setOtherConsoles(&others);
        // One second past the 60 s of the setting, counted from the start of the call made above.
        f.clock.advanceSecs(61);
        f.engine().checkAndCloseExpiredCalls();
        QCOMPARE(f.takeBannerTitles(), QStringList{"Calls Are Waiting!"});
        QCOMPARE(f.sounds->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCallSharing)
#include "test_call_sharing.moc"

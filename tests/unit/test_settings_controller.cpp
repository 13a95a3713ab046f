// SPDX-License-Identifier: MIT
#include "core/registry.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "support/engine_fixture.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Checks how the settings travel between the one stored row and the observable values in
// SettingsController and the port manager. A row is put in first, start() posts the load, and the
// values change once events are processed; saving goes the other way and ends in a banner and a
// console line. The values are flattened to strings here so that one comparison covers them all,
// in the order delay, reminder, automatic, sound, bluetooth, port. Each test builds its own
// EngineFixture, so nothing is shared.
QStringList values(EngineFixture& f) {
    SettingsController& s = f.settings();
    return {QString::number(s.selectedGecikme().count()),
            QString::number(s.selectedHatirlatma().count()),
            QString::number(s.selectedOtomatik().count()),
            s.selectedSound(),
            s.bluetoothEnabled() ? "on" : "off",
            f.graph().ports.selectedPort()};
}

// The values are pasted in as SQL text, so a test can store NULL or a word in a number column.
// They must follow the column order, with port first and bluetoothEnabled last.
void storeRow(const FreshDatabase& db, const QString& values) {
    db.peek("INSERT INTO settings (id, port, geciken, hatirlatma, otomatik, sound, "
            "bluetoothEnabled) VALUES (1, " +
            values + ")");
}

} // namespace

class TestSettingsController : public QObject {
    Q_OBJECT

private slots:
    void loadTakesTheStoredRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("no row") << "" << QStringList{"0", "0", "0", "1", "off", ""};
        QTest::newRow("stored") << "'COM3', 300, 0, 600, '2', 1"
                                << QStringList{"300", "0", "600", "2", "on", "COM3"};
        // A stored 2 reads as off: only 1 turns bluetooth on, not just any number other than zero.
        QTest::newRow("bluetooth only on for 1")
            << "'', 60, 60, 60, '4', 2" << QStringList{"60", "60", "60", "4", "off", ""};
        // Each column is judged on its own. The 900 is taken although its neighbours are NULL or
        // text, and those keep their starting values.
        QTest::newRow("NULL and text keep what was there")
            << "NULL, NULL, 'soon', 900, NULL, NULL"
            << QStringList{"0", "0", "900", "1", "off", ""};
    }
    void loadTakesTheStoredRow() {
        QFETCH(QString, row);
        QFETCH(QStringList, loaded);
        EngineFixture f;
        // The row has to be there before start(), which posts the load. With an empty string
        // nothing is stored, which tests the first run.
        if (!row.isEmpty())
            storeRow(f.db, row);
        f.start();
        QCOMPARE(values(f), QStringList({"0", "0", "0", "1", "off", ""})); // posted, not yet run
        QCoreApplication::processEvents();
        QCOMPARE(values(f), loaded);
        // "settings" is logged twice whether or not there is a row; "null" is logged only when
        // there is none.
        QCOMPARE(f.console.lines.count("settings"), 2);
        QCOMPARE(f.console.lines.contains("null"), row.isEmpty());
    }

    void bluetoothIsAssignedLastAndNotifiesOnFirstLoad() {
        EngineFixture f;
        storeRow(f.db, "'AA:BB', 0, 0, 0, '1', 0");
        f.start();
        QString portSeen;
        int notified = 0;
        // Subscribed after start() but before events are processed, so the first load is heard.
        // The port is read inside the callback to show that it is already set when bluetooth
        // notifies. The returned Subscription is kept in a variable so that it lives through both
        // loads.
        Subscription watch = f.settings().bluetoothEnabled.subscribe([&](bool) {
            ++notified;
            portSeen = f.graph().ports.selectedPort();
        });
        QCoreApplication::processEvents();
        f.settings().loadSettings();
        QCoreApplication::processEvents();
        // The stored 0 equals the starting value of off, yet the first load still notifies once.
        // Code that reacts to bluetooth at start-up can count on that call.
        QCOMPARE(notified, 1); // the second load assigns the same values
        QCOMPARE(portSeen, "AA:BB");
    }

    void saveWritesTheRowThenTellsSuccess() {
        EngineFixture f;
        f.start();
        SettingsController& s = f.settings();
        s.updateSelectedGecikme(std::chrono::seconds(300));
        s.updateSelectedHatirlatma(std::chrono::seconds(60));
        s.updateSelectedOtomatik(std::chrono::seconds(7200));
        s.updateSelectedSound("4");
        s.updateBluetoothEnabled(true);
        f.graph().ports.selectedPort.set("COM7");
        s.saveSettings(f.banners.ref());
        QVERIFY(f.console.lines.contains("kaydedildi"));
        // typeof shows that the delay is stored as a number: SQLite would also keep text in the
        // column, and toLongLong() on it would hide the difference.
        const Row row =
            f.db.peek("SELECT *, typeof(geciken) AS kind FROM settings WHERE id = 1").first();
        QCOMPARE(row.value("kind").toString(), "integer");
        QCOMPARE(row.value("geciken").toLongLong(), 300);
        QCOMPARE(row.value("otomatik").toLongLong(), 7200);
        QCOMPARE(row.value("sound").toString(), "4");
        QCOMPARE(row.value("port").toString(), "COM7");
        QCOMPARE(row.value("bluetoothEnabled").toLongLong(), 1);
        const Banner saved{{"banner_settings"},
                           {"banner_settings_saved"},
                           BannerKind::Success,
                           BannerPlace::TopRight,
                           false};
        QCOMPARE(f.banners.banners, std::vector<Banner>{saved});
        // The second save finds the row already there and logs an update, where the first logged a
        // new row.
        s.saveSettings(f.banners.ref());
        QVERIFY(f.console.lines.contains("güncellendi"));
    }

    void failedSaveShowsAnError_data() {
        QTest::addColumn<QString>("otomatik");
        QTest::addColumn<bool>("dropTable");
        QTest::newRow("write fails") << "60" << true;
    }
    void failedSaveShowsAnError() {
        QFETCH(QString, otomatik);
        QFETCH(bool, dropTable);
        EngineFixture f;
        f.start();
        // start() has only posted the load, and no events are processed here, so the save is what
        // meets the missing table.
        if (dropTable)
            f.db.peek("DROP TABLE settings");
        // thresholdSeconds() may give no value for the text, in which case 0 seconds is used.
        f.settings().updateSelectedOtomatik(
            thresholdSeconds(otomatik).value_or(std::chrono::seconds(0)));
        f.settings().saveSettings(f.banners.ref());
        // One banner, and it is an error: a failed save must not show the success banner as well.
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        QCOMPARE(f.banners.banners[0].kind, BannerKind::Error);
        QVERIFY(f.console.lines.last().startsWith("Ayarlar kaydedilemedi: "));
        if (!dropTable)
            QVERIFY(f.db.peek("SELECT id FROM settings").isEmpty());
    }

    void previewPlaysItsOwnPlayer() {
        EngineFixture f;
        f.start();
        f.settings().playSound("3");
        // The preview's sounds are recorded apart from the call sounds. The second check shows
        // that trying out a sound leaves the player for calls alone.
        QCOMPARE(*f.previewSounds, QStringList{"sounds/3.mp3"});
        QVERIFY(f.sounds->isEmpty());
    }

    void contextFollowsThePageOnScreen() {
        EngineFixture f;
        f.start();
        // A reference, so each check below sees the navigator's present state. The context is
        // empty both when the attached host has no page and when no host is attached.
        const Navigator& navigator = f.graph().navigator;
        QCOMPARE(navigator.context()->page, PageId{1});
        f.banners.page.reset();
        QVERIFY(!navigator.context());
        f.graph().navigator.attach(nullptr);
        QVERIFY(!navigator.context());
    }
};

QTEST_GUILESS_MAIN(TestSettingsController)
#include "test_settings_controller.moc"

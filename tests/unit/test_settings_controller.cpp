// SPDX-License-Identifier: MIT
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "support/engine_fixture.h"

#include <QTest>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The settings as the console holds them in memory, as text in a fixed order: the three times in
// seconds, the sound, the Bluetooth switch and last the port, which lives in the port controller
// and not in SettingsController.
QStringList values(EngineFixture& f) {
    SettingsController& s = f.settings();
    return {QString::number(s.selectedGecikme().count()),
            QString::number(s.selectedHatirlatma().count()),
            QString::number(s.selectedOtomatik().count()),
            s.selectedSound(),
            s.bluetoothEnabled() ? "on" : "off",
            f.graph().ports.selectedPort()};
}

// Puts the settings row into the file directly, past the console. The text is pasted into the
// statement, so it must be six SQL values in the order of the columns named here, with quotes
// around strings.
void storeRow(const FreshDatabase& db, const QString& values) {
    db.peek("INSERT INTO settings (id, port, geciken, hatirlatma, otomatik, sound, "
            "bluetoothEnabled) VALUES (1, " +
            values + ")");
}

} // namespace

// Follows settings from the database into the running console and back. Loading is posted to the
// event loop, so tests call processEvents after start before they look at loaded values. A choice,
// by contrast, is applied and stored within the call to choose, and the tests then read the file
// directly to see what arrived.
class TestSettingsController : public QObject {
    Q_OBJECT

private slots:
    // The two lists differ in order: row starts with the port, loaded ends with it. So 'COM3',
    // 300, 0, 600, '2', 1 becomes 300, 0, 600, 2, on, COM3.
    void loadTakesTheStoredRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("no row") << "" << QStringList{"0", "0", "0", "1", "off", ""};
        QTest::newRow("stored") << "'COM3', 300, 0, 600, '2', 1"
                                << QStringList{"300", "0", "600", "2", "on", "COM3"};
        // The stored 2 has to read as off: only the number 1 switches Bluetooth on, not any value
        // other than zero.
        QTest::newRow("bluetooth only on for 1")
            << "'', 60, 60, 60, '4', 2" << QStringList{"60", "60", "60", "4", "off", ""};
        // Each column is judged by itself: 'soon' is no number and leaves hatirlatma at 0, while
        // the 900 beside it is taken.
        QTest::newRow("NULL and text keep what was there")
            << "NULL, NULL, 'soon', 900, NULL, NULL"
            << QStringList{"0", "0", "900", "1", "off", ""};
    }
    void loadTakesTheStoredRow() {
        QFETCH(QString, row);
        QFETCH(QStringList, loaded);
        EngineFixture f;
        // Empty text stands for a file without a settings row, not for a row of empty values.
        if (!row.isEmpty())
            storeRow(f.db, row);
        f.start();
        QCOMPARE(values(f), QStringList({"0", "0", "0", "1", "off", ""})); // posted, not yet run
        QCoreApplication::processEvents();
        QCOMPARE(values(f), loaded);
        QCOMPARE(f.console.lines.count("settings"), 2);
        // The console prints "null" when there is no row, and must not print it when there is one.
        QCOMPARE(f.console.lines.contains("null"), row.isEmpty());
    }

    // A listener to the Bluetooth switch reads the port at the moment it is told, so the port must
    // already be the loaded one. The stored 0 equals the initial off, yet the first load has to
    // notify all the same.
    void bluetoothIsAssignedLastAndNotifiesOnFirstLoad() {
        EngineFixture f;
        storeRow(f.db, "'AA:BB', 0, 0, 0, '1', 0");
        f.start();
        QString portSeen;
        int notified = 0;
        // Subscribed after start but before the events run, so the first load is still to come and
        // is counted.
        Subscription watch = f.settings().bluetoothEnabled.subscribe([&](bool) {
            ++notified;
            portSeen = f.graph().ports.selectedPort();
        });
        QCoreApplication::processEvents();
        // This load is posted too, so it takes the second round of events for it to have an effect
        // that could be counted.
        f.settings().loadSettings();
        QCoreApplication::processEvents();
        QCOMPARE(notified, 1); // the second load assigns the same values
        QCOMPARE(portSeen, "AA:BB");
    }

    // Makes each choice in turn and reads its column straight from the file after it, checking the
    // value and the type SQLite stored.
    void everyChoiceIsStoredAsItTakesEffect() {
        EngineFixture f;
        f.start();
        QCoreApplication::processEvents();
        SettingsController& s = f.settings();
        Observable<QString>& port = f.graph().ports.selectedPort;
        // One choice: the column it should reach, the call that makes it, and the value expected
        // there, whose type also decides the storage class checked below.
        struct Step {
            const char* column;
            std::function<Status()> choose;
            QVariant stored;
        };
        // The lambdas hold references to s and port and run only in the loop, one after the other,
        // so the later choices meet a row that the first one has made.
        const Step steps[] = {
            {"geciken", [&] { return s.choose(s.selectedGecikme, 300s); }, 300},
            {"hatirlatma", [&] { return s.choose(s.selectedHatirlatma, 60s); }, 60},
            {"otomatik", [&] { return s.choose(s.selectedOtomatik, 7200s); }, 7200},
            {"sound", [&] { return s.choose(s.selectedSound, QStringLiteral("4")); }, "4"},
            {"port", [&] { return s.choose(port, QStringLiteral("COM7")); }, "COM7"},
            {"bluetoothEnabled", [&] { return s.choose(s.bluetoothEnabled, true); }, 1},
        };
        for (const Step& step : steps) {
            QVERIFY2(step.choose().ok(), step.column);
            // A column name can't be bound as a parameter, so it is put into the text; the names
            // come from the table above.
            const Rows rows = f.db.peek(QStringLiteral("SELECT %1, typeof(%1) AS kind FROM "
                                                       "settings WHERE id = 1")
                                            .arg(QLatin1String(step.column)));
            QCOMPARE(rows.size(), 1);
            // Compared as text, where the number 300 and the string "300" look alike; the kind
            // checked next tells them apart.
            QCOMPARE(rows[0].value(step.column).toString(), step.stored.toString());
            QCOMPARE(rows[0].value("kind").toString(),
                     step.stored.typeId() == QMetaType::Int ? "integer" : "text");
        }
        QCOMPARE(f.console.lines.count("kaydedildi"), 1); // the first choice made the row
        QVERIFY(f.console.lines.contains("güncellendi"));
        QVERIFY(f.banners.banners.empty()); // a choice that is stored needs no word
    }

    // Takes the table away from under the running console and makes a choice. The value changes in
    // memory although the write fails, and the caller learns of the failure from the Status and
    // the operator from the console line.
    void aChoiceThatCannotBeStoredStaysInEffectAndSaysSo() {
        EngineFixture f;
        f.start();
        QCoreApplication::processEvents();
        // Dropped after the settings have loaded, so the failure belongs to the choice and not to
        // the load.
        f.db.peek("DROP TABLE settings");
        SettingsController& s = f.settings();
        const Status stored = s.choose(s.selectedOtomatik, 60s);
        QVERIFY(!stored.ok());
        QCOMPARE(s.selectedOtomatik(), 60s);
        QVERIFY(f.console.lines.last().startsWith("Ayarlar kaydedilemedi: "));
    }

    // Plays a preview and looks at both recorders: sound "3" must reach the preview's player as
    // sounds/3.mp3 and leave the alert player untouched.
    void previewPlaysItsOwnPlayer() {
        EngineFixture f;
        f.start();
        playAlertSound(*f.graph().soundPreview, "3");
        QCOMPARE(*f.previewSounds, QStringList{"sounds/3.mp3"});
        QVERIFY(f.sounds->isEmpty());
    }

    // The navigator asks for the page each time and keeps no copy: when the page goes, its context
    // is empty at the next call.
    void contextFollowsThePageOnScreen() {
        EngineFixture f;
        f.start();
        const Navigator& navigator = f.graph().navigator;
        QCOMPARE(navigator.context()->page, PageId{1});
        f.banners.page.reset();
        QVERIFY(!navigator.context());
        // With nothing attached there is nobody to ask, and the answer must be an empty context as
        // well.
        f.graph().navigator.attach(nullptr);
        QVERIFY(!navigator.context());
    }
};

QTEST_GUILESS_MAIN(TestSettingsController)
#include "test_settings_controller.moc"

// SPDX-License-Identifier: MIT
#include "core/station_settings.h"
#include "phone/phone_settings.h"
#include "records/console_settings.h"
#include "storage/database_helper.h"
#include "support/console_capture.h"
#include "support/fresh_database.h"
#include "venue/venue_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// One value of every column that differs from its default.
const Settings everyColumnSet{"AA:BB", 300s, 60s, 7200s, "3", true, 30s, 600s, 30, true};

// A missing file and an empty one both give an empty string, so a test that looks for text in it
// fails on its check instead of here.
QString stationFile(const QTemporaryDir& folder) {
    QFile file(folder.filePath("station.ini"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failing QVERIFY marks the running test as failed but returns only from this function; the
// caller carries on.
void writeStationFile(const QTemporaryDir& folder, const QByteArray& text) {
    QFile file(folder.filePath("station.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text is flushed and the file closed when file goes out of scope, so a StationSettings
    // made afterwards finds all of it.
    file.write(text);
}

} // namespace

// Checks settings at their two homes, the settings row of the database and station.ini in a
// folder. For each it looks at the defaults when nothing is stored, at a full save and load, and
// at contents this console doesn't know or misses. The database tests start from a FreshDatabase
// and the file tests from an empty temporary folder, so none depends on what another one saved.
class TestSettingDeclarations : public QObject {
    Q_OBJECT

private slots:
    // The expected values are written out here on purpose as a second source: changing a default
    // or the order of columns in the declarations has to be repeated in this test.
    void defaultsComeFromTheDeclarations() {
        QCOMPARE(defaultSettings(), Settings({"", 0s, 0s, 0s, "1", false, 60s, 180s, 14, false}));
        QStringList columns;
        for (const SettingsColumn& column : settingsColumns())
            columns << column.name;
        // The order the load assigns them: the Bluetooth switch after the port it reads.
        QCOMPARE(columns, QStringList({"geciken", "hatirlatma", "otomatik", "sound", "port",
                                       "escalate_all", "escalate_managers", "silent_days",
                                       "staff_figures", "bluetoothEnabled"}));
        QTemporaryDir folder;
        // The folder has no station.ini, so each load below must come out at its declared
        // defaults.
        const StationSettings empty(folder.path());
        QCOMPARE(PhoneSettings::load(empty), PhoneSettings());
        QCOMPARE(PhoneSettings::load(empty).port, 8787);
        QCOMPARE(VenueSettings::load(empty), VenueSettings());
        const VenueTimings timings = VenueTimings::load(empty);
        QCOMPARE(timings.confirmMs, 2000);
        QCOMPARE(timings.beatMs, 2000);
    }

    // Saves a full set of settings, reads the row back and turns it into Settings again.
    void theSettingsRowMakesTheRoundTrip() {
        FreshDatabase fresh;
        ConsoleCapture console;
        DatabaseHelper& helper = DatabaseHelper::instance();
        // The set with no default value in it goes first, so the second save has to write the
        // defaults over it: a column left out when it equals its default would still hold the old
        // value and fail.
        for (const Settings& saved : {everyColumnSet, defaultSettings()}) {
            QVERIFY(helper.saveSettings(saved).ok());
            const Result<std::optional<Row>> row = helper.getSettings();
            QVERIFY(row.ok() && row->has_value());
            QStringList taken;
            // Starts from an empty Settings, not from saved, so a value can't pass by having been
            // there already. The count of taken names confirms that each declared column was read.
            QCOMPARE(settingsFromRow(**row, Settings{}, &taken), saved);
            QCOMPARE(taken.size(), int(settingsColumns().size()));
        }
    }

    void theStationFileMakesTheRoundTrip() {
        QTemporaryDir folder;
        PhoneSettings phones{true, 9443, "/etc/cc/cert.pem", "/etc/cc/key.pem", "127.0.0.1"};
        VenueSettings venue{true, "broker.local",   8883,     "bar",  "pw",
                            true, "/etc/cc/ca.pem", "bistro", "bar-1"};
        {
            // The inner block ends this StationSettings before another one reads the folder, so
            // the values compared below have passed through the file.
            StationSettings station(folder.path());
            QVERIFY(phones.save(station).ok());
            QVERIFY(venue.save(station).ok());
        }
        const StationSettings station(folder.path());
        QCOMPARE(VenueSettings::load(station), venue);
        // The listening address is the file's (tests, an installer): a save never writes it.
        QVERIFY(!stationFile(folder).contains("listen"));
        // Only the expected value is changed: since the address was not saved, loading gives an
        // empty one while the other fields come back as they were.
        phones.listen.clear();
        QCOMPARE(PhoneSettings::load(station), phones);
        QVERIFY(stationFile(folder).contains("certFile=/etc/cc/cert.pem"));
    }

    // Each row changes the table with one statement and lists the columns that should still be
    // taken, in the order of the declarations.
    void unknownAndMissingKeysKeepWhatWasThere_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("a column of a newer console is left alone")
            << "ALTER TABLE settings ADD COLUMN colour TEXT"
            << QStringList{"geciken",       "hatirlatma",      "otomatik",          "sound",
                           "port",          "escalate_all",    "escalate_managers", "silent_days",
                           "staff_figures", "bluetoothEnabled"};
        // The list is the full one without otomatik, so the remaining columns must load as usual
        // in spite of the gap.
        QTest::newRow("a column the file lacks keeps the value in memory")
            << "ALTER TABLE settings DROP COLUMN otomatik"
            << QStringList{"geciken",     "hatirlatma",    "sound",
                           "port",        "escalate_all",  "escalate_managers",
                           "silent_days", "staff_figures", "bluetoothEnabled"};
    }
    // Stores a row, changes the table around it and loads the row over settings that are already
    // in memory.
    void unknownAndMissingKeysKeepWhatWasThere() {
        QFETCH(QString, sql);
        QFETCH(QStringList, taken);
        FreshDatabase fresh;
        ConsoleCapture console;
        fresh.peek("INSERT INTO settings (id, port, geciken, hatirlatma, otomatik, sound, "
                   "bluetoothEnabled) VALUES (1, 'COM3', 60, 60, 60, '2', 0)");
        // Run after the insert, so it acts on a table that already holds the row, as in a file
        // from another console.
        fresh.peek(sql);
        const Result<std::optional<Row>> row = DatabaseHelper::instance().getSettings();
        QVERIFY(row.ok() && row->has_value());
        QStringList found;
        // everyColumnSet plays the part of the values in memory. It has 7200 seconds for otomatik
        // and the row has 60, so the result tells which of the two was used.
        const Settings loaded = settingsFromRow(**row, everyColumnSet, &found);
        QCOMPARE(found, taken);
        // With the column present the row's 60 seconds win; with the column dropped the 7200
        // seconds in memory stay.
        QCOMPARE(loaded.otomatik, taken.contains("otomatik") ? 60s : everyColumnSet.otomatik);
        QCOMPARE(loaded.port, "COM3");
    }

    // Loads a hand-written file with a value out of range, a key nobody here reads and a missing
    // port, then saves the venue settings into it and looks at the raw text.
    void theStationFileKeepsWhatItDoesNotKnow() {
        QTemporaryDir folder;
        writeStationFile(folder, "[broker]\nconfirmMs=10\nbeatMs=250\nfuture=kept\ntls=true\n"
                                 "[phones]\nport=9000\n");
        StationSettings station(folder.path());
        const VenueTimings timings = VenueTimings::load(station);
        QCOMPARE(timings.confirmMs, 2000); // outside what a venue's network allows
        // A value within the range is taken as it stands, so a refused confirmMs doesn't discard
        // its neighbour.
        QCOMPARE(timings.beatMs, 250);
        const VenueSettings venue = VenueSettings::load(station);
        // The default port depends on another key: tls=true in the file picks the TLS port as long
        // as no port is given.
        QCOMPARE(venue.port, VenueSettings::tlsPort); // no port in the file: TLS's own
        QCOMPARE(PhoneSettings::load(station).port, 9000);
        // Saved through the same StationSettings that read the file, so keys unknown to
        // VenueSettings have to survive the rewriting of their own section.
        QVERIFY(venue.save(station).ok());
        const QString written = stationFile(folder);
        QVERIFY(written.contains("future=kept"));
        QVERIFY(written.contains("confirmMs=10")); // never written by a save, never lost by one
    }
};

// These tests need no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSettingDeclarations)
#include "test_setting_declarations.moc"

// SPDX-License-Identifier: MIT
#include "core/station_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks StationSettings against real temporary folders: values written by one object must be read
// back by a second one over the same folder, and a failed write must be reported while the value
// stays usable in memory.
class TestStationSettings : public QObject {
    Q_OBJECT

private slots:
    void valuesOutliveTheRunInAnOwnerOnlyFile() {
        QTemporaryDir folder;
        {
            StationSettings settings(folder.path());
            QVERIFY(settings.set("broker/password", "s3cret").ok());
            QVERIFY(settings.set("phones/port", 8787).ok());
        }
        StationSettings again(folder.path());
        QCOMPARE(again.value("broker/password").toString(), "s3cret");
        QCOMPARE(again.value("phones/port").toInt(), 8787);
        QCOMPARE(again.value("phones/absent", 5).toInt(), 5);
        // Qt keeps the group's bits in 0x0070 and other users' bits in 0x0007, so the masked
        // result is empty only when neither may read, write or execute.
        QCOMPARE(QFile::permissions(again.filePath()) & 0x0077, QFileDevice::Permissions());
        QVERIFY(again.remove("broker/password").ok());
        QVERIFY(!StationSettings(folder.path()).value("broker/password").isValid());
    }

    void aFolderThatCannotBeWrittenIsSaid() {
        QTemporaryDir folder;
        // A plain file stands where the folder should be, so station.ini cannot be created beneath
        // it.
        QFile notAFolder(folder.filePath("plain-file"));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        StationSettings settings(notAFolder.fileName());
        const Status written = settings.set("phones/enabled", true);
        QVERIFY(!written.ok());
        QVERIFY(written.error().endsWith("station.ini yazılamadı"));
        QCOMPARE(settings.value("phones/enabled").toBool(), true); // kept for this run
    }
};

QTEST_GUILESS_MAIN(TestStationSettings)
#include "test_station_settings.moc"

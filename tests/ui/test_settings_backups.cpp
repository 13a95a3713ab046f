// SPDX-License-Identifier: MIT
#include "backup/backup_controller.h"
#include "console_fixture.h"
#include "core/running.h"
#include "support/folder_opener.h"
#include "support/recording_banner_presenter.h"
#include "ui/settings/settings_page.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

// Runs a backup controller on the shared database and the fixture's clock, and checks what the
// settings page tells of it. The controller goes into the services before the page is built from
// them. One test takes a copy and follows the label through a change of language, then opens the
// folder; the other makes the folder impossible to create and expects the failure both on the page
// and as an error banner.
class TestSettingsBackups : public QObject {
    Q_OBJECT

private slots:
    void thePageShowsTheLastCopyAndOpensItsFolder() {
        ConsoleFixture f;
        Running<BackupController> backups(DatabaseHelper::instance(), f.clock,
                                          BackupOptions{14, 64, std::chrono::milliseconds(0)});
        ConsoleServices services = f.services();
        services.backups = &backups;
        SettingsPage page(PageContext{services});
        QCOMPARE(page.lastBackupLabel()->text(), "No backup yet");

        backups.checkNow();
        QTRY_VERIFY(!backups.running());
        const QString when = QLocale("en-US").toString(f.clock.now(), QLocale::ShortFormat);
        QCOMPARE(page.lastBackupLabel()->text(), "Last backup: " + when);
        // No further copy is made here, so the label has to be written again in the new language
        // from the result it already has.
        f.translator.changeLocale("tr-TR");
        QVERIFY(page.lastBackupLabel()->text().startsWith("Son yedek: "));
        QCOMPARE(page.openBackupsButton()->text(), "Yedek klasörünü aç");

        FolderOpener opener;
        // With the folder deleted, the last check below shows that the click makes it again.
        QDir(backups.folder()).removeRecursively();
        page.openBackupsButton()->click();
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(backups.folder())});
        QVERIFY(QDir(backups.folder()).exists());
    }

    void aFailedCopyIsShownAsABannerAndOnThePage() {
        ConsoleFixture f;
        RecordingBannerPresenter banners;
        f.graph.navigator.attach(&banners);
        Running<BackupController> backups(DatabaseHelper::instance(), f.clock,
                                          BackupOptions{14, 64, std::chrono::milliseconds(0)},
                                          &f.graph.navigator);
        ConsoleServices services = f.services();
        services.backups = &backups;
        SettingsPage page(PageContext{services});
        // A copy still under way could bring the folder back after its removal.
        QTRY_VERIFY(!backups.running());
        // A file where the copies' folder belongs: the folder cannot be made.
        QDir(backups.folder()).removeRecursively();
        QFile blocker(backups.folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Moves the clock on by 172800 seconds, two days, past any copy made at the start.
        f.clock.advanceSecs(2 * 24 * 3600);
        backups.checkNow();
        QTRY_VERIFY(backups.lastFailure().has_value());
        QVERIFY(page.lastBackupLabel()->text().startsWith("The last backup failed: "));
        QCOMPARE(banners.titles(f.translator), QStringList{"Backup"});
        QVERIFY(banners.messages(f.translator)
                    .front()
                    .startsWith("The database could not be backed up: "));
        QCOMPARE(banners.banners.front().kind, BannerKind::Error);
        blocker.remove();
    }
};

QTEST_MAIN(TestSettingsBackups)
#include "test_settings_backups.moc"

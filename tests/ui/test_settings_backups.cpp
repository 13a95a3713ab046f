// SPDX-License-Identifier: MIT
#include "backup/backup_controller.h"
#include "console_fixture.h"
#include "ui/pages/settings_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

/** Stands in for the desktop's file manager: records the folders it was asked to open. */
class FolderOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestSettingsBackups : public QObject {
    Q_OBJECT

private slots:
    void thePageShowsTheLastCopyAndOpensItsFolder() {
        ConsoleFixture f;
        auto& backups = Registry::instance().put(std::make_unique<BackupController>(
            DatabaseHelper::instance(), f.clock,
            BackupOptions{14, 64, std::chrono::milliseconds(0)}));
        SettingsPage page(f.translator, PageRef{});
        QCOMPARE(page.lastBackupLabel()->text(), "No backup yet");

        backups.checkNow();
        QTRY_VERIFY(!backups.running());
        const QString when = QLocale("en-US").toString(f.clock.now(), QLocale::ShortFormat);
        QCOMPARE(page.lastBackupLabel()->text(), "Last backup: " + when);
        f.translator.changeLocale("tr-TR");
        QVERIFY(page.lastBackupLabel()->text().startsWith("Son yedek: "));
        QCOMPARE(page.openBackupsButton()->text(), "Yedek klasörünü aç");

        FolderOpener opener;
        QDesktopServices::setUrlHandler("file", &opener, "open");
        QDir(backups.folder()).removeRecursively();
        page.openBackupsButton()->click();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(backups.folder())});
        QVERIFY(QDir(backups.folder()).exists());
    }
};

QTEST_MAIN(TestSettingsBackups)
#include "test_settings_backups.moc"

// SPDX-License-Identifier: MIT
// SettingsPage: when the database was last copied, and the button that opens the copies' folder.
#include "ui/settings/settings_page.h"

#include "backup/backup_controller.h"
#include "core/console_log.h"
#include "core/owner_only.h"
#include "i18n/translator.h"
#include "ui/widgets/icons.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>

// Lays out a label beside a folder button, tells in the label how the last copy went, and opens
// the folder of copies. buildBackupRow makes both widgets without text and must run before
// showLastBackup, which writes into lastBackup_. With backups_ null the row is hidden and
// showLastBackup returns at once, while openBackupsFolder expects it to be set.
QWidget* SettingsPage::buildBackupRow() {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 0);
    line->setSpacing(12);
    lastBackup_ = new QLabel(row);
    lastBackup_->setObjectName(QStringLiteral("SecondaryText"));
    lastBackup_->setWordWrap(true);
    openBackupsButton_ = new QPushButton(row);
    openBackupsButton_->setObjectName(QStringLiteral("OpenBackupsButton"));
    openBackupsButton_->setIcon(
        QIcon(icons::render(0xE838, QStringLiteral("folder-open.svg"), 16, devicePixelRatioF())));
    line->addWidget(lastBackup_, 1);
    line->addWidget(openBackupsButton_);
    row->setVisible(backups_ != nullptr);
    return row;
}

void SettingsPage::showLastBackup() {
    if (!backups_)
        return;
    // A recorded failure goes before the time of an earlier copy, so an old date is not read as a
    // sign that copying still works.
    if (const std::optional<QString>& failure = backups_->lastFailure()) {
        lastBackup_->setText(translator_.text(QStringLiteral("backup_failed"),
                                              {{QStringLiteral("reason"), *failure}}));
        return;
    }
    const std::optional<QDateTime>& last = backups_->lastBackup();
    // The date follows the translator's language, not the system's; an empty value gives the "no
    // backup yet" text.
    lastBackup_->setText(
        last ? translator_.text(
                   QStringLiteral("last_backup"),
                   {{QStringLiteral("time"),
                     QLocale(translator_.currentLocale()).toString(*last, QLocale::ShortFormat)}})
             : translator_.text(QStringLiteral("no_backup_yet")));
}

void SettingsPage::openBackupsFolder() {
    // Made here too, so that the folder opens before the first copy was made into it.
    const QString folder = backups_->folder();
    // The folder is opened only after makeFolder succeeds; a failure of either step ends in the
    // same console line.
    if (!owneronly::makeFolder(folder) || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        consolelog::line(QStringLiteral("Yedek klasörü açılamadı: ") +
                         QDir::toNativeSeparators(folder));
}

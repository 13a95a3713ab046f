// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"

#include "core/console_log.h"
#include "core/owner_only.h"
#include "storage/row_text.h"

#include <QDir>
#include <QStandardPaths>

// Opens and closes the one database connection, decides whether its file may be written, and loads
// and saves the settings row. Opening first drops what was remembered of the previous file, then
// upgrades the schema, and last applies what the schema version means for writing. Saving settings
// reads the row first, to choose between INSERT and UPDATE. The helper is created on the first
// call of instance() and shared from then on.
DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper;
    return helper;
}

QString DatabaseHelper::documentsDir() const {
    if (!documentsDir_.isEmpty())
        return documentsDir_;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString DatabaseHelper::defaultDatabasePath() const {
    return QDir(documentsDir()).filePath(QStringLiteral("app_data.db"));
}

Status DatabaseHelper::openDatabase() {
    const QString dir = documentsDir();
    // The folder has to exist first: SQLite creates a missing file but not a missing directory.
    if (!owneronly::makeFolder(dir))
        return Status::failure(QStringLiteral("cannot create the directory ") + dir);
    return openDatabaseAt(defaultDatabasePath());
}

Status DatabaseHelper::openDatabaseAt(const QString& path) {
    // Comes before the connection is replaced: a running backup reads through db_, and an earlier
    // refusal to write must not carry over to the new file.
    forgetFileState();
    path_ = path;
    const Result<SchemaUpgrade> opened = openUpgraded(db_, path);
    if (!opened.ok()) {
        // Without this, a file that opened but failed its upgrade could stay connected.
        db_.close();
        return Status::failure(opened.error());
    }
    followSchema(*opened);
    return {};
}

// What the file's schema means for this console: the steps it did without, and whether it may
// write at all.
void DatabaseHelper::followSchema(const SchemaUpgrade& upgrade) {
    for (const QString& line : upgrade.skippedLines)
        consolelog::line(line);
    const bool newer = upgrade.fromNewerConsole();
    if (newer) {
        db_.setWriteRefusal(QStringLiteral("the database is a newer console's (schema version %1, "
                                           "this console's is %2): it is open read-only")
                                .arg(upgrade.found)
                                .arg(upgrade.known));
        consolelog::line(QStringLiteral("Veritabanı daha yeni bir konsol sürümünden (şema %1, "
                                        "bu konsolunki %2): salt okunur açıldı, hiçbir değişiklik "
                                        "kaydedilmeyecek.")
                             .arg(upgrade.found)
                             .arg(upgrade.known));
    }
    // Set on both outcomes, so an older file opened after a newer one turns the flag off again.
    isReadOnly.set(newer);
}

void DatabaseHelper::close() {
    forgetFileState();
    db_.close();
}

// Whatever was known about the file (open row ids, closes not yet seen, a copy being made of
// it) no longer holds once the connection is closed or replaced.
void DatabaseHelper::forgetFileState() {
    backup_.reset();
    db_.setWriteRefusal(std::nullopt);
    openRows_.forget();
    // Marked unknown rather than just emptied, so the next takeHistoryChanges does not look as if
    // nothing had been closed.
    historyChanges_ = {{}, true};
}

bool DatabaseHelper::isOpen() const {
    return db_.isOpen();
}

QString DatabaseHelper::databasePath() const {
    return path_;
}

Result<std::optional<Row>> DatabaseHelper::getSettings() {
    const Result<Rows> rows = db_.query(QStringLiteral("SELECT * FROM settings WHERE id = 1"));
    if (!rows.ok())
        return Result<std::optional<Row>>::failure(rows.error());
    consolelog::line(documentsDir());
    consolelog::line(rowsText(*rows));
    consolelog::line(QStringLiteral("result"));
    if (rows->isEmpty())
        return std::optional<Row>();
    return std::optional<Row>(rows->first());
}

Status DatabaseHelper::saveSettings(const Settings& settings) {
    const Result<std::optional<Row>> existing = getSettings();
    if (!existing.ok())
        return Status::failure(existing.error());
    QStringList names;
    Params params;
    // One pass fills both lists, so the n-th placeholder belongs to the n-th column in either
    // statement below.
    for (const SettingsColumn& column : settingsColumns()) {
        names << column.name;
        params << column.stored(settings);
    }
    if (!existing->has_value()) {
        consolelog::line(QStringLiteral("kaydedildi"));
        const QStringList marks(names.size(), QStringLiteral("?"));
        return db_.exec(
            QStringLiteral("INSERT INTO settings (%1) VALUES (%2)")
                .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params);
    }
    consolelog::line(QStringLiteral("güncellendi"));
    // The separator puts a mark after each name but the last, whose mark is in the template:
    // columns a and b give "a = ?, b = ?".
    return db_.exec(QStringLiteral("UPDATE settings SET %1 = ? WHERE id = 1")
                        .arg(names.join(QStringLiteral(" = ?, "))),
                    params);
}

// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"

#include "core/console_log.h"
#include "storage/row_text.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString documentsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

const char* const createStatements[] = {
    "CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY AUTOINCREMENT, port TEXT, "
    "geciken INTEGER, hatirlatma INTEGER, otomatik INTEGER, sound TEXT, bluetoothEnabled INTEGER)",
    "CREATE TABLE IF NOT EXISTS butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, btncode TEXT, "
    "btnadi TEXT, button_a TEXT, button_b TEXT, button_c TEXT, button_d TEXT, butontip TEXT)",
    "CREATE TABLE IF NOT EXISTS cagri (id INTEGER PRIMARY KEY AUTOINCREMENT, butonkodu TEXT, "
    "masaadi TEXT, zaman TEXT, durum INTEGER, tus TEXT, istek TEXT, completetime TEXT, "
    "onaylayan TEXT, count INTEGER)",
    "CREATE TABLE IF NOT EXISTS toplu_iptal_butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "btncode TEXT, btnadi TEXT, tus_id TEXT)",
    "CREATE TABLE IF NOT EXISTS toplu_iptal_log (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "btncode TEXT, btnadi TEXT, tarih TEXT, saat TEXT)",
};

} // namespace

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper;
    return helper;
}

QString DatabaseHelper::defaultDatabasePath() {
    return QDir(documentsDir()).filePath(QStringLiteral("app_data.db"));
}

Status DatabaseHelper::openDatabase() {
    const QString dir = documentsDir();
    if (!QDir().mkpath(dir))
        return Status::failure(QStringLiteral("cannot create the directory ") + dir);
    return openDatabaseAt(defaultDatabasePath());
}

Status DatabaseHelper::openDatabaseAt(const QString& path) {
    forgetFileState();
    path_ = path;
    if (Status opened = db_.open(path); !opened.ok())
        return opened;
    return createTables();
}

void DatabaseHelper::close() {
    db_.close();
    forgetFileState();
}

// Whatever was known about the file (open row ids, closes not yet seen)
// no longer holds once the connection is closed or replaced.
void DatabaseHelper::forgetFileState() {
    openRows_.forget();
    historyChanges_ = {{}, true};
}

bool DatabaseHelper::isOpen() const {
    return db_.isOpen();
}

QString DatabaseHelper::databasePath() const {
    return path_;
}

Status DatabaseHelper::createTables() {
    for (const char* statement : createStatements) {
        if (Status created = db_.exec(QString::fromLatin1(statement)); !created.ok())
            return created;
    }
    return {};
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

Status DatabaseHelper::saveSettings(const QString& port, qint64 geciken, qint64 hatirlatma,
                                    qint64 otomatik, const QString& sound,
                                    qint64 bluetoothEnabled) {
    const Result<std::optional<Row>> existing = getSettings();
    if (!existing.ok())
        return Status::failure(existing.error());
    const Params params{port, geciken, hatirlatma, otomatik, sound, bluetoothEnabled};
    if (!existing->has_value()) {
        consolelog::line(QStringLiteral("kaydedildi"));
        return db_.exec(QStringLiteral("INSERT INTO settings (port, geciken, hatirlatma, otomatik, "
                                       "sound,bluetoothEnabled) VALUES (?, ?, ?, ?, ?,?)"),
                        params);
    }
    consolelog::line(QStringLiteral("güncellendi"));
    return db_.exec(QStringLiteral("UPDATE settings SET port = ?, geciken = ?, hatirlatma = ?, "
                                   "otomatik = ?, sound = ? , bluetoothEnabled = ? WHERE id = 1"),
                    params);
}

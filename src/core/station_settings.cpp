// SPDX-License-Identifier: MIT
#include "core/station_settings.h"

#include "core/owner_only.h"

#include <QDir>
#include <QFile>

namespace {

// QSettings replaces the file through a temporary one that takes the permissions of the file it
// replaces: made owner-only before the first write, it stays so.
void createOwnerOnly(const QString& path) {
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly, owneronly::fileMode))
        file.close();
    owneronly::narrow(path);
}

} // namespace

StationSettings::StationSettings(const QString& folder)
    : path_(QDir(folder).filePath(QStringLiteral("station.ini")))
    , settings_(std::make_unique<QSettings>(path_, QSettings::IniFormat)) {
    owneronly::narrow(path_);
}

StationSettings::~StationSettings() = default;

QVariant StationSettings::value(const QString& key, const QVariant& fallback) const {
    return settings_->value(key, fallback);
}

Status StationSettings::set(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    return writeThrough();
}

Status StationSettings::remove(const QString& key) {
    settings_->remove(key);
    return writeThrough();
}

Status StationSettings::writeThrough() {
    createOwnerOnly(path_);
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        return Status::failure(
            QStringLiteral("%1 yazılamadı").arg(QDir::toNativeSeparators(path_)));
    return {};
}

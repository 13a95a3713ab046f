// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

/**
 * StationSettings: what belongs to this station and not to the venue's data: the phone view and
 * the link to other consoles. Kept in a small INI file beside the database (`station.ini`), so
 * an exported or imported database never carries it, and readable by the owner only, since it
 * may hold a secret (a broker password, the phones' pairing code). A file that cannot be
 * written keeps the values of this run and says why in set()'s result.
 */
class StationSettings {
public:
    /** The file `station.ini` in `folder` (the database's folder). */
    explicit StationSettings(const QString& folder);
    ~StationSettings();
    StationSettings(const StationSettings&) = delete;
    StationSettings& operator=(const StationSettings&) = delete;

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    /** Stores and writes through at once; keys use '/' for groups ("phones/port"). */
    Status set(const QString& key, const QVariant& value);
    Status remove(const QString& key);

    const QString& filePath() const { return path_; }

private:
    Status writeThrough();

    QString path_;
    std::unique_ptr<QSettings> settings_;
};

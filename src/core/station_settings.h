// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "core/setting_declaration.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <type_traits>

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

/** How a value of type T is kept in the station file and read back. */
template <typename T> T stationValue(const QVariant& stored);
template <> inline QString stationValue<QString>(const QVariant& stored) {
    return stored.toString();
}
template <> inline int stationValue<int>(const QVariant& stored) {
    return stored.toInt();
}
template <> inline bool stationValue<bool>(const QVariant& stored) {
    return stored.toBool();
}

/**
 * StationKey<S, T>: the declaration of one setting kept in the station file: its key within
 * its group, where its value sits in `S`, and the value when the file has none. `label`: the
 * translation key of the field its section builds for it (a line for text, a number box, a
 * switch), under the fields the section places itself; none: not built. `saved`:
 * written back by a save (off for a key only tests or the installer set, such as a listening
 * address or a timing). `accept`: a value read that it refuses leaves the fallback.
 * `fallbackOf`: a fallback that follows the values read before it (declared earlier).
 */
template <typename S, typename T> struct StationKey {
    using Value = T;
    const char* name;
    T S::*field;
    T fallback;
    const char* label = nullptr;
    bool saved = true;
    bool (*accept)(const T&) = nullptr;
    T (*fallbackOf)(const S&) = nullptr;
};

// Spelt out for compilers without the deduction of aggregates' arguments (clang before 17);
// the fallback takes the field's type rather than naming one of its own.
template <typename S, typename T, typename... Rest>
StationKey(const char*, T S::*, std::type_identity_t<T>, Rest...) -> StationKey<S, T>;

/** An `S` read from `group` ("phones/") of the station file, key by key as `keys` declare. */
template <typename S, typename Keys>
S loadStationKeys(const StationSettings& station, const QString& group, const Keys& keys) {
    S loaded;
    forEachSetting(keys, [&](const auto& key) {
        using T = typename std::decay_t<decltype(key)>::Value;
        const T fallback = key.fallbackOf ? key.fallbackOf(loaded) : key.fallback;
        const QVariant stored = station.value(group + QLatin1String(key.name));
        T value = stored.isValid() ? stationValue<T>(stored) : fallback;
        if (key.accept && !key.accept(value))
            value = fallback;
        loaded.*key.field = value;
    });
    return loaded;
}

/** Writes every saved key of `settings` to `group`; the first key that fails stops it. */
template <typename S, typename Keys>
Status saveStationKeys(StationSettings& station, const QString& group, const S& settings,
                       const Keys& keys) {
    Status outcome;
    forEachSetting(keys, [&](const auto& key) {
        if (!key.saved || !outcome.ok())
            return;
        outcome = station.set(group + QLatin1String(key.name), QVariant(settings.*key.field));
    });
    return outcome;
}

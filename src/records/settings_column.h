// SPDX-License-Identifier: MIT
#pragma once

#include "core/setting_declaration.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

/**
 * ColumnCodec<T>: how a value of type T is stored in its column of the settings row, taken
 * back (none when the stored value cannot be one, as NULL or text where a number belongs, in
 * a file made elsewhere), and written as the text a list item carries.
 */
template <typename T> struct ColumnCodec;

template <> struct ColumnCodec<QString> {
    static constexpr const char* sqlType = "TEXT";
    static QVariant stored(const QString& value) { return value; }
    static std::optional<QString> taken(const QVariant& value) {
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    }
    static QString text(const QString& value) { return value; }
    static std::optional<QString> fromText(const QString& text) { return text; }
};

template <> struct ColumnCodec<qint64> {
    static constexpr const char* sqlType = "INTEGER";
    static QVariant stored(qint64 value) { return QVariant::fromValue(value); }
    static std::optional<qint64> taken(const QVariant& value) {
        if (value.typeId() != QMetaType::LongLong)
            return std::nullopt;
        return value.toLongLong();
    }
    static QString text(qint64 value) { return QString::number(value); }
    static std::optional<qint64> fromText(const QString& text) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
};

/** Whole seconds, stored as an INTEGER. */
template <> struct ColumnCodec<std::chrono::seconds> {
    using Whole = ColumnCodec<qint64>;
    static constexpr const char* sqlType = Whole::sqlType;
    static QVariant stored(std::chrono::seconds value) { return Whole::stored(value.count()); }
    static std::optional<std::chrono::seconds> taken(const QVariant& value) {
        const std::optional<qint64> whole = Whole::taken(value);
        return whole ? std::optional(std::chrono::seconds(*whole)) : std::nullopt;
    }
    static QString text(std::chrono::seconds value) { return Whole::text(value.count()); }
    static std::optional<std::chrono::seconds> fromText(const QString& text) {
        const std::optional<qint64> whole = Whole::fromText(text);
        return whole ? std::optional(std::chrono::seconds(*whole)) : std::nullopt;
    }
};

/** Stored as the INTEGER 1 or 0; on only for the integer 1, any other value (NULL too) is off. */
template <> struct ColumnCodec<bool> {
    static constexpr const char* sqlType = "INTEGER";
    static QVariant stored(bool on) { return QVariant::fromValue<qint64>(on ? 1 : 0); }
    static std::optional<bool> taken(const QVariant& value) {
        return value.typeId() == QMetaType::LongLong && value.toLongLong() == 1;
    }
    static QString text(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
    static std::optional<bool> fromText(const QString& text) { return text == u"1"; }
};

/**
 * SettingsColumnOf<Row, T>: the declaration of one setting kept in the venue's settings row:
 * its column, where its value sits in `Row` (the plain values), the value before any row was
 * stored, and how the page shows it. `given`: the value in effect is held by another object
 * (the chosen port is the receiver link's) and handed to the settings at their construction.
 * `since`: the schema version that adds the column, with the default (0: the column is in the
 * original table or an earlier step of the schema adds it).
 */
template <typename Row, typename T> struct SettingsColumnOf {
    using Value = T;
    using Codec = ColumnCodec<T>;
    const char* name;
    T Row::*field;
    T defaultValue;
    SettingShown shown = {};
    bool given = false;
    int since = 0;
};

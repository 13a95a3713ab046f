// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "records/call_state.h"
#include "records/row.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

/**
 * Cagri: one call, a value that is never changed in place; a renewal or a closing builds a
 * new record with copyWith(). It has no id: an open call is known by (butonkodu, tus).
 */
class Cagri {
public:
    Cagri(QString butonkodu, QString masaadi, QString zaman, Durum durum, QString tus,
          QString istek, QString completetime, QString onaylayan, int count);

    /**
     * Reads a `cagri` row; fails on a missing, NULL or wrongly typed value of the nine. The
     * taker and its time are read when the row has them (a NULL or missing one is nobody).
     */
    static Result<Cagri> fromMap(const Row& row);

    struct Changes {
        std::optional<Durum> durum = std::nullopt;
        std::optional<QString> completetime = std::nullopt;
        std::optional<QString> onaylayan = std::nullopt;
        std::optional<int> count = std::nullopt;
        std::optional<QString> takenBy = std::nullopt;
        std::optional<QString> takenAt = std::nullopt;
    };
    Cagri copyWith(const Changes& changes) const;

    const QString& butonkodu() const { return butonkodu_; }
    const QString& masaadi() const { return masaadi_; }
    const QString& zaman() const { return zaman_; }
    Durum durum() const { return durum_; }
    bool isActive() const { return durum_ == Durum::Active; }
    const QString& tus() const { return tus_; }
    const QString& istek() const { return istek_; }
    const QString& completetime() const { return completetime_; }
    const QString& onaylayan() const { return onaylayan_; }
    int count() const { return count_; }
    /** Who said they are on it (a name, as `onaylayan` holds the closer's); empty: nobody. */
    const QString& takenBy() const { return takenBy_; }
    /** When it was taken, in the form of `zaman`; empty while nobody took it. */
    const QString& takenAt() const { return takenAt_; }
    bool isTaken() const { return !takenBy_.isEmpty(); }

    bool operator==(const Cagri&) const = default;

private:
    QString butonkodu_;
    QString masaadi_;
    QString zaman_;
    Durum durum_;
    QString tus_;
    QString istek_;
    QString completetime_;
    QString onaylayan_;
    int count_;
    QString takenBy_;
    QString takenAt_;
};

/** The `onaylayan` of a staff's close when nobody signed in closed it. */
inline constexpr const char* staffCloserName = "YourName";
/** Who closed `call` where a signed-in person did (its `onaylayan`); empty otherwise. */
QString closerPerson(const Cagri& call);

/** Lists hold shared records so that "the very record taken from the list" has an identity. */
using CagriPtr = std::shared_ptr<const Cagri>;

/**
 * Local date-time as ISO-8601 without zone: yyyy-MM-ddTHH:mm:ss.zzz, followed by three more
 * digits only when `microsWithinMilli` (0..999) is not zero.
 */
QString isoDateTimeText(const QDateTime& local, int microsWithinMilli = 0);

/** Reads the text written by isoDateTimeText (3 or 6 fractional digits, or none) as local. */
std::optional<QDateTime> parseIsoDateTime(const QString& text);

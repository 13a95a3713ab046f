// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariantMap>

/**
 * DecodedSignal: one key press as the receiver link decoded it: the received number in base 2
 * (`btntam`), that text without its last five digits (`bBinary`), those digits read as the
 * transmitter's button code (`decimal`), and the four-character key pattern (`tus`). A default
 * value is the empty signal of a number that could not be decoded; its map is empty and its
 * JSON text is {}.
 */
struct DecodedSignal {
    QString btntam;
    QString bBinary;
    qint64 decimal = 0;
    QString tus;

    bool isEmpty() const { return btntam.isEmpty(); }

    /** The map the call engine takes: btntam, b_binary, decimal, tus; empty when isEmpty(). */
    QVariantMap toMap() const;
    /** Reads such a map back; the empty signal unless all four keys have their types. */
    static DecodedSignal fromMap(const QVariantMap& map);
    /** Compact JSON with the keys in the order above, as the links publish it; {} when empty. */
    QString toJson() const;

    bool operator==(const DecodedSignal&) const = default;
};

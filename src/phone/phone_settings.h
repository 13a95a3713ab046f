// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "core/station_settings.h"
#include "i18n/translation_keys.h" // the labels of the fields a section builds

#include <QString>

#include <optional>
#include <tuple>

/**
 * PhoneSettings: whether this console serves the phones' page, on which port, and with which
 * TLS certificate and key (both empty: plain HTTP). Kept under "phones/" in the station file
 * beside the database, never in it. Off until someone turns it on.
 *
 * `listen` is the one address to listen on; empty (the usual) means every interface of the
 * machine, since a phone must reach it. Tests and benchmarks set 127.0.0.1 in the file.
 */
struct PhoneSettings {
    static constexpr int defaultPort = 8787;

    bool enabled = false;
    int port = defaultPort;
    QString certFile;
    QString keyFile;
    QString listen;

    bool tls() const { return !certFile.isEmpty() || !keyFile.isEmpty(); }
    bool operator==(const PhoneSettings&) const = default;

    /** Every key under "phones/", declared once: load() and save() follow from it. */
    static const auto& keys() {
        static const auto declared = std::tuple{
            StationKey{"enabled", &PhoneSettings::enabled, false},
            StationKey{"port", &PhoneSettings::port, int(defaultPort)},
            StationKey{"certFile", &PhoneSettings::certFile, QString()},
            StationKey{"keyFile", &PhoneSettings::keyFile, QString()},
            // Set in the file by tests and benchmarks; the page never changes it.
            StationKey{"listen", &PhoneSettings::listen, QString(), nullptr, /*saved=*/false},
        };
        return declared;
    }

    static PhoneSettings load(const StationSettings& station);
    Status save(StationSettings& station) const;

    /** Why these settings cannot be used, as a translation key; none when they can. */
    std::optional<const char*> problem() const;
};

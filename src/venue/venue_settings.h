// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "core/station_settings.h"
#include "i18n/translation_keys.h" // the labels of the fields a section builds

#include <QString>

#include <optional>
#include <tuple>

/**
 * VenueSettings: how this console reaches the venue's broker and what it is called there.
 * Kept under "broker/" in the station file, never in the database, so an export never carries
 * the password. Off until someone turns it on.
 *
 * The venue's name is the root of every topic and the console's name is its id under that
 * root (and, with the README's broker configuration, its broker user): both are letters,
 * digits, '-', '_' and '.', at most 64, so no name can reach into another's topics.
 */
struct VenueSettings {
    static constexpr int plainPort = 1883;
    static constexpr int tlsPort = 8883;

    bool enabled = false;
    QString host;
    int port = plainPort;
    QString user;
    QString password;
    bool tls = false;
    /** The CA certificate the broker's must chain to; empty: the system's CAs. */
    QString caFile;
    QString venue;
    QString consoleName;

    bool operator==(const VenueSettings&) const = default;

    /** Every key under "broker/", declared once: load() and save() follow from it. */
    static const auto& keys() {
        static const auto declared = std::tuple{
            StationKey{"enabled", &VenueSettings::enabled, false},
            StationKey{"host", &VenueSettings::host, QString()},
            StationKey{"tls", &VenueSettings::tls, false},
            // Read after `tls`: without a port in the file, TLS's own is the one to try.
            StationKey<VenueSettings, int>{
                "port", &VenueSettings::port, plainPort, nullptr, true, nullptr,
                +[](const VenueSettings& s) { return s.tls ? int(tlsPort) : int(plainPort); }},
            StationKey{"user", &VenueSettings::user, QString()},
            StationKey{"password", &VenueSettings::password, QString()},
            StationKey{"caFile", &VenueSettings::caFile, QString()},
            StationKey{"venue", &VenueSettings::venue, QString()},
            StationKey{"consoleName", &VenueSettings::consoleName, QString()},
        };
        return declared;
    }

    static VenueSettings load(const StationSettings& station);
    Status save(StationSettings& station) const;

    /**
     * Why these settings cannot be used, as a translation key; none when they can. Settings
     * that are off need nothing.
     */
    std::optional<const char*> problem() const;
};

/**
 * VenueTimings: how long this console waits on the others. Not on the settings page: the
 * defaults suit a venue's network, and tests shorten them in the station file
 * ("broker/confirmMs", "broker/beatMs").
 */
struct VenueTimings {
    /** A press handed to the console that holds its call is stored here unless confirmed. */
    int confirmMs = 2000;
    /** This console says it is online this often; another silent for 2.5 of its own is gone. */
    int beatMs = 2000;

    /** Read only: a value outside 50 ms to a minute keeps the default. */
    static const auto& keys() {
        constexpr auto sane = +[](const int& ms) { return ms >= 50 && ms <= 60000; };
        static const auto declared = std::tuple{
            StationKey{"confirmMs", &VenueTimings::confirmMs, 2000, nullptr, false, sane},
            StationKey{"beatMs", &VenueTimings::beatMs, 2000, nullptr, false, sane},
        };
        return declared;
    }

    static VenueTimings load(const StationSettings& station);
};

/** A name that is safe as one topic level and in an ACL pattern (see VenueSettings). */
bool isTopicName(const QString& name);

/** "HOST:PORT", "HOST" (the port left as is) or "[v6 address]:PORT"; none when malformed. */
std::optional<std::pair<QString, int>> parseHostPort(const QString& text, int defaultPort);

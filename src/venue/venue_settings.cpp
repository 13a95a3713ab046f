// SPDX-License-Identifier: MIT
#include "venue/venue_settings.h"

#include "core/station_settings.h"
#include "i18n/translation_keys.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString group = QStringLiteral("broker/");

QString key(const char* name) {
    return group + QLatin1String(name);
}

bool isPort(int port) {
    return port > 0 && port <= 65535;
}

} // namespace

VenueSettings VenueSettings::load(const StationSettings& station) {
    VenueSettings s;
    s.enabled = station.value(key("enabled"), false).toBool();
    s.host = station.value(key("host")).toString();
    s.tls = station.value(key("tls"), false).toBool();
    s.port = station.value(key("port"), s.tls ? tlsPort : plainPort).toInt();
    s.user = station.value(key("user")).toString();
    s.password = station.value(key("password")).toString();
    s.caFile = station.value(key("caFile")).toString();
    s.venue = station.value(key("venue")).toString();
    s.consoleName = station.value(key("consoleName")).toString();
    return s;
}

VenueTimings VenueTimings::load(const StationSettings& station) {
    VenueTimings t;
    const auto within = [&](const char* name, int fallback) {
        const int value = station.value(key(name), fallback).toInt();
        return value >= 50 && value <= 60000 ? value : fallback;
    };
    t.confirmMs = within("confirmMs", t.confirmMs);
    t.beatMs = within("beatMs", t.beatMs);
    return t;
}

Status VenueSettings::save(StationSettings& station) const {
    const std::pair<const char*, QVariant> values[] = {
        {"enabled", enabled}, {"host", host},         {"port", port},
        {"user", user},       {"password", password}, {"tls", tls},
        {"caFile", caFile},   {"venue", venue},       {"consoleName", consoleName},
    };
    for (const auto& [name, value] : values) {
        if (Status written = station.set(key(name), value); !written.ok())
            return written;
    }
    return {};
}

std::optional<const char*> VenueSettings::problem() const {
    if (!enabled)
        return std::nullopt;
    if (host.trimmed().isEmpty())
        return trKey("broker_problem_host");
    if (!isPort(port))
        return trKey("broker_problem_port");
    if (!isTopicName(venue))
        return trKey("broker_problem_venue");
    if (!isTopicName(consoleName))
        return trKey("broker_problem_console");
    if (tls && !caFile.isEmpty() && !QFileInfo(caFile).isReadable())
        return trKey("broker_problem_ca");
    return std::nullopt;
}

bool isTopicName(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    return allowed.match(name).hasMatch();
}

std::optional<std::pair<QString, int>> parseHostPort(const QString& text, int defaultPort) {
    static const QRegularExpression form(
        QStringLiteral("^(?:\\[([0-9A-Fa-f:.]+)\\]|([^:\\[\\]\\s]+))(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    const int port = match.captured(3).isEmpty() ? defaultPort : match.captured(3).toInt();
    if (!isPort(port))
        return std::nullopt;
    return std::pair{host, port};
}

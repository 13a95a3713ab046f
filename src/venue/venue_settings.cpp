// SPDX-License-Identifier: MIT
#include "venue/venue_settings.h"

#include "core/station_settings.h"
#include "i18n/translation_keys.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Loads, saves and checks how this console reaches the broker, and parses topic names and host
// addresses. Loading and saving both walk the key tables in the header under this one prefix, so
// they stay in step. problem() then gives the first thing that keeps enabled settings from being
// used.
const QString group = QStringLiteral("broker/");

bool isPort(int port) {
    return port > 0 && port <= 65535;
}

} // namespace

VenueSettings VenueSettings::load(const StationSettings& station) {
    return loadStationKeys<VenueSettings>(station, group, keys());
}

VenueTimings VenueTimings::load(const StationSettings& station) {
    return loadStationKeys<VenueTimings>(station, group, keys());
}

Status VenueSettings::save(StationSettings& station) const {
    return saveStationKeys(station, group, *this, keys());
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
    // The file matters only with TLS on and a name given; an empty name means the system's CAs.
    if (tls && !caFile.isEmpty() && !QFileInfo(caFile).isReadable())
        return trKey("broker_problem_ca");
    return std::nullopt;
}

bool isTopicName(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    return allowed.match(name).hasMatch();
}

std::optional<std::pair<QString, int>> parseHostPort(const QString& text, int defaultPort) {
    // A v6 address needs its brackets, as a bare host may hold no colon: "[::1]:8883" gives "::1"
    // and 8883, "::1" gives none.
    static const QRegularExpression form(
        QStringLiteral("^(?:\\[([0-9A-Fa-f:.]+)\\]|([^:\\[\\]\\s]+))(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    // At most five digits reach toInt(), so it cannot overflow; 99999 is then refused by isPort(),
    // as an unfit default would be.
    const int port = match.captured(3).isEmpty() ? defaultPort : match.captured(3).toInt();
    if (!isPort(port))
        return std::nullopt;
    return std::pair{host, port};
}

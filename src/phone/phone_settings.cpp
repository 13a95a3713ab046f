// SPDX-License-Identifier: MIT
#include "phone/phone_settings.h"

#include "core/station_settings.h"
#include "i18n/translation_keys.h"

#include <QFileInfo>

namespace {

// Loads, saves and checks the phone settings, with this helper placing each name under the shared
// "phones/" prefix so that reading and writing use the same keys.
QString key(const char* name) {
    return QStringLiteral("phones/") + QLatin1String(name);
}

} // namespace

PhoneSettings PhoneSettings::load(const StationSettings& station) {
    PhoneSettings s;
    s.enabled = station.value(key("enabled"), false).toBool();
    // Text that is not a number becomes 0, which problem() reports as a bad port.
    s.port = station.value(key("port"), defaultPort).toInt();
    s.certFile = station.value(key("certFile")).toString();
    s.keyFile = station.value(key("keyFile")).toString();
    s.listen = station.value(key("listen")).toString();
    return s;
}

Status PhoneSettings::save(StationSettings& station) const {
    const std::pair<const char*, QVariant> values[] = {
        {"enabled", enabled}, {"port", port}, {"certFile", certFile}, {"keyFile", keyFile}};
    // Stops at the first failed write, leaving earlier values written. `listen` is not among them,
    // so the file keeps its own.
    for (const auto& [name, value] : values) {
        if (Status written = station.set(key(name), value); !written.ok())
            return written;
    }
    return {};
}

std::optional<const char*> PhoneSettings::problem() const {
    // Switched-off settings pass whatever they hold, so the view can always be turned off.
    if (!enabled)
        return std::nullopt;
    if (port <= 0 || port > 65535)
        return trKey("phones_problem_port");
    // With only one of the two files named, the empty path is unreadable and gives this problem.
    if (tls() && (!QFileInfo(certFile).isReadable() || !QFileInfo(keyFile).isReadable()))
        return trKey("phones_problem_tls");
    return std::nullopt;
}

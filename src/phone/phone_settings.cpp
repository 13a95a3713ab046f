// SPDX-License-Identifier: MIT
#include "phone/phone_settings.h"

#include "core/station_settings.h"
#include "i18n/translation_keys.h"

#include <QFileInfo>

namespace {

const QString group = QStringLiteral("phones/");

} // namespace

PhoneSettings PhoneSettings::load(const StationSettings& station) {
    return loadStationKeys<PhoneSettings>(station, group, keys());
}

Status PhoneSettings::save(StationSettings& station) const {
    return saveStationKeys(station, group, *this, keys());
}

// A server that is switched off has no problem, so half-filled settings can be saved while it is
// off.
std::optional<const char*> PhoneSettings::problem() const {
    if (!enabled)
        return std::nullopt;
    if (port <= 0 || port > 65535)
        return trKey("phones_problem_port");
    // tls() is true when either file is set, so a certificate without its key is reported here and
    // never served as plain HTTP.
    if (tls() && (!QFileInfo(certFile).isReadable() || !QFileInfo(keyFile).isReadable()))
        return trKey("phones_problem_tls");
    return std::nullopt;
}

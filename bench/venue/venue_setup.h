// SPDX-License-Identifier: MIT
// What the benchmarks of a venue start its consoles with: the press plan's buttons and a login.
#pragma once

#include "venue/venue_settings.h"

#include <QStringList>

class MosquittoBroker;

/** The buttons of the press plan, as statements for a console binary's database. */
QStringList planDefinitions();
/** The venue link settings of console `name` on `broker` (its user, password and name). */
VenueSettings venueSettingsOf(const MosquittoBroker& broker, const QString& name);

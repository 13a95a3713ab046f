// SPDX-License-Identifier: MIT
#include "venue_setup.h"

#include "press_plan.h"
#include "support/mosquitto_broker.h"
#include "venue_login.h"

// Gives a benchmark console its data and its login. The buttons become one INSERT per code, call
// buttons from 1 upwards and bulk buttons from the plan's first bulk code, so the database matches
// the presses the plan sends.
QStringList planDefinitions() {
    QStringList statements;
    for (int code = 1; code <= PressPlan::callButtons; ++code)
        statements << QStringLiteral("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, "
                                     "button_c, button_d, butontip) VALUES ('%1', '%2', 'Servis', "
                                     "'Hesap', 'Çağrı', 'cancel', '')")
                          .arg(code)
                          .arg(PressPlan::tableName(code));
    // One argument fills both %1, so code and name carry the same number.
    for (int i = 0; i < PressPlan::bulkButtons; ++i)
        statements << QStringLiteral("INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) "
                                     "VALUES ('%1', 'Kasa %1', '1000')")
                          .arg(PressPlan::firstBulkCode + i);
    return statements;
}

// The broker must know `name` with this same derived password.
VenueSettings venueSettingsOf(const MosquittoBroker& broker, const QString& name) {
    return broker.linkSettings(name, benchPassword(name));
}

// SPDX-License-Identifier: MIT
#pragma once

#include "routing/alert_targets.h"

#include <QByteArray>
#include <QString>

#include <optional>

/** The staff member a phone's session is signed in as. */
struct PhonePerson {
    QString uid;
    QString name;
    bool manager = false;
};

/**
 * StaffView: what routing reads of the staff directory: who covers the section of a button
 * code now, and who uses a phone's session. Without one, nobody is signed in and no table is
 * covered, so every call alerts every phone.
 */
class StaffView {
public:
    virtual ~StaffView() = default;
    virtual Cover coverOf(const QString& btncode) const = 0;
    virtual std::optional<PhonePerson> personOf(const QByteArray& session) const = 0;
};

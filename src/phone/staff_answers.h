// SPDX-License-Identifier: MIT
#pragma once

#include "calls/taker_names.h"
#include "routing/staff_view.h"

class StaffDirectory;

/**
 * The staff directory as routing reads it (StaffView): who covers a button code's section now
 * and who is signed in on a phone session, the manager's role with it.
 */
class StaffRouting : public StaffView {
public:
    explicit StaffRouting(const StaffDirectory& staff)
        : staff_(staff) {}

    Cover coverOf(const QString& btncode) const override;
    std::optional<PhonePerson> personOf(const QByteArray& session) const override;

private:
    const StaffDirectory& staff_;
};

/**
 * The staff directory as taking a call at the console reads it: the live members a take may be
 * made for (TakerNames).
 */
class StaffPeople : public TakerNames {
public:
    explicit StaffPeople(const StaffDirectory& staff)
        : staff_(staff) {}

    QStringList takerNames() const override;

private:
    const StaffDirectory& staff_;
};

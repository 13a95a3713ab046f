// SPDX-License-Identifier: MIT
#pragma once

#include "calls/taker_names.h"
#include "phone/phone_people.h"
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
 * The staff directory as taking a call reads it: the name of a phone session's person
 * (PhonePeople), and the live members a console's take may be made for (TakerNames).
 */
class StaffPeople : public PhonePeople, public TakerNames {
public:
    explicit StaffPeople(const StaffDirectory& staff)
        : staff_(staff) {}

    QString personOf(const QByteArray& session) const override;
    QStringList takerNames() const override;

private:
    const StaffDirectory& staff_;
};

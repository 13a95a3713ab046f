// SPDX-License-Identifier: MIT
#include "phone/staff_answers.h"

#include "staff/staff_directory.h"

Cover StaffRouting::coverOf(const QString& btncode) const {
    const std::optional<TableCover> cover = staff_.coverOf(btncode);
    return cover ? Cover{cover->staff, cover->backup} : Cover{};
}

std::optional<PhonePerson> StaffRouting::personOf(const QByteArray& session) const {
    const std::optional<StaffMember> person = staff_.personOf(session);
    if (!person)
        return std::nullopt;
    return PhonePerson{person->uid, person->name, person->role == StaffRole::Manager};
}

QStringList StaffPeople::takerNames() const {
    QStringList names;
    for (const StaffMember& member : staff_.members())
        names << member.name;
    return names;
}

// SPDX-License-Identifier: MIT
#include "routing/alert_targets.h"

namespace {

// The result keeps the order of `phones`, and a person signed in on two awake phones gets both.
// The test for an empty person keeps signed-out phones out even if `people` holds an empty uid.
std::vector<PhoneId> awakePhonesOf(const QStringList& people,
                                   const std::vector<PhoneReach>& phones) {
    std::vector<PhoneId> found;
    for (const PhoneReach& phone : phones)
        if (phone.awake && !phone.person.isEmpty() && people.contains(phone.person))
            found.push_back(phone.phone);
    return found;
}

} // namespace

AlertTargets sectionTargets(const Cover& cover, const std::vector<PhoneReach>& phones) {
    if (std::vector<PhoneId> covering = awakePhonesOf(cover.staff, phones); !covering.empty())
        return {std::move(covering), false};
    if (!cover.backup.isEmpty())
        if (std::vector<PhoneId> backup = awakePhonesOf({cover.backup}, phones); !backup.empty())
            return {std::move(backup), false};
    // This last resort looks at neither `awake` nor `person`, so it comes back empty only when
    // `phones` is empty.
    AlertTargets all{{}, true};
    for (const PhoneReach& phone : phones)
        all.phones.push_back(phone.phone);
    return all;
}

std::vector<PhoneId> managerPhones(const std::vector<PhoneReach>& phones) {
    std::vector<PhoneId> found;
    for (const PhoneReach& phone : phones)
        if (phone.manager)
            found.push_back(phone.phone);
    return found;
}

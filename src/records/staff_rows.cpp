// SPDX-License-Identifier: MIT
#include "records/staff_rows.h"

// Turns a staff role into its stored word and back; readRole() matches the exact word and leaves
// `role` untouched when it returns false.
QString roleWord(StaffRole role) {
    return role == StaffRole::Manager ? QStringLiteral("manager") : QStringLiteral("waiter");
}

bool readRole(const QString& word, StaffRole& role) {
    if (word == QLatin1String("waiter"))
        role = StaffRole::Waiter;
    else if (word == QLatin1String("manager"))
        role = StaffRole::Manager;
    else
        return false;
    return true;
}

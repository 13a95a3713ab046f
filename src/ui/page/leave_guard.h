// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

/**
 * LeaveGuard: a page that may hold changes not in effect yet (a network section's fields
 * before Apply). The window asks before such a page is left while it names any.
 */
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    /** The titles of the parts of the page whose changes are not applied; empty when none. */
    virtual QStringList unappliedChanges() const = 0;
};

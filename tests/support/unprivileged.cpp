// SPDX-License-Identifier: MIT
#include "unprivileged.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {
#if defined(Q_OS_UNIX)
constexpr uid_t nobody = 65534;
#endif
} // namespace

Unprivileged::Unprivileged() {
#if defined(Q_OS_UNIX)
    if (geteuid() != 0)
        return;
    // The group goes first: once the effective user is no longer root, changing the group would be
    // refused.
    if (setegid(nobody) != 0 || seteuid(nobody) != 0)
        qFatal("cannot act as an ordinary user");
    switched_ = true;
#endif
}

Unprivileged::~Unprivileged() {
#if defined(Q_OS_UNIX)
    // The saved user id is still root's, which is what permits this way back.
    if (switched_ && (seteuid(0) != 0 || setegid(0) != 0))
        qFatal("cannot act as root again");
#endif
}

// SPDX-License-Identifier: MIT
#pragma once

#include "records/cagri.h"

#include <QString>

#include <vector>

/**
 * OtherConsoles: what the call engine asks of the other consoles of the venue, when this
 * console shares its calls with them. The engine works alone without one.
 *
 * routePress() is asked for every press of a call request that this console's receiver heard,
 * before the engine opens or renews anything. Here: the engine goes on as on a console of its
 * own. Forwarded: another console holds that call open and the press was sent there to renew
 * it; the engine only plays the alert. SamePress: another receiver heard this very press and
 * it was counted there; the engine does nothing more.
 *
 * openCalls() are the calls the other consoles hold open, as they last said, so that the
 * reminder follows every call on screen.
 */
class OtherConsoles {
public:
    enum class PressRoute { Here, Forwarded, SamePress };

    virtual ~OtherConsoles() = default;
    /** `openHere`: this console has an open call of the pair (code, tus). */
    virtual PressRoute routePress(const QString& code, const QString& tus, bool openHere) = 0;
    virtual std::vector<CagriPtr> openCalls() const = 0;
};

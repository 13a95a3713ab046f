// SPDX-License-Identifier: MIT
#pragma once

#include "app/peer_kind.h"

#include <vector>

/**
 * The console's network peers, in the order they start (and close in the reverse one) and the
 * settings page shows their sections. A new peer is its folder, its section, and one line here.
 */
const std::vector<PeerKind>& consolePeers();

// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "core/banner.h"

#include <optional>

/**
 * The banner a screen shows for the answer to a take on the board, `owner` the console that
 * holds the call. None where the card shows it already: taken here, or sent to its owner (whose
 * call then says who is on it).
 */
std::optional<Banner> takeOutcomeBanner(const TakeAnswer& answer, const QString& owner);

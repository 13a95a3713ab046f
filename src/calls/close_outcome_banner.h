// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "core/banner.h"

#include <optional>

/**
 * The banner a screen shows for the outcome of a close on the board, `owner` the console that
 * holds the call. None where the outcome shows already: the engine's own banner for a close
 * here, "waiting for <console>" on the card for a close sent to its owner.
 */
std::optional<Banner> closeOutcomeBanner(CloseOutcome outcome, const QString& owner);

// SPDX-License-Identifier: MIT
#pragma once

#include "app/command_line.h"
#include "core/result.h"
#include "venue/venue_settings.h"

/**
 * The stored venue settings with the broker options of the command line over them, turned on.
 * The password comes from the first line of the given file; a file that cannot be read is the
 * error (its text names the file, never what it holds).
 */
Result<VenueSettings> withCommandLine(VenueSettings stored, const CommandLine::Broker& given);

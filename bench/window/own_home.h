// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * Points HOME and the XDG folders at `home`, so that a console a benchmark or a tool runs
 * keeps its documents and preferences there, never the user's.
 */
void useOwnHome(const QString& home);

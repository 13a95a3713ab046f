// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * The machine's load average over 1, 5 and 15 minutes ("0.52 0.60 0.55"), printed beside
 * figures that other work on the machine can move; "?" where the system does not tell it.
 */
QString loadAverage();

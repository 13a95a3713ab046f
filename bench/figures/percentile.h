// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

/**
 * The value below which the share `p` (0 to 1) of `values` lies: the one at rank p x n of
 * them sorted, the largest for p = 1; 0 when there are none.
 */
double percentile(std::vector<double> values, double p);

// SPDX-License-Identifier: MIT
#include "percentile.h"

#include <algorithm>
#include <cstddef>

// Takes sorted index p x n, capped at the last: 21 values at 0.5 give index 10.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

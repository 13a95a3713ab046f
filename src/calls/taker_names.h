// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

/**
 * TakerNames: whom a take at this console can be made in the name of, in the order to offer
 * them. The venue's staff directory answers it; none (or an empty list) means the console
 * itself takes the call.
 */
class TakerNames {
public:
    virtual ~TakerNames() = default;
    virtual QStringList takerNames() const = 0;
};

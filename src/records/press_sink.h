// SPDX-License-Identifier: MIT
#pragma once

#include "records/decoded_signal.h"

/**
 * PressSink: where a receiver link hands every decoded press, the empty signal of a number
 * that could not be decoded included. The call engine is the one in the console; links know
 * nothing more of it, so they sit beside the engine, not above it.
 */
class PressSink {
public:
    virtual void addCallFromPort(const DecodedSignal& signal) = 0;

protected:
    ~PressSink() = default;
};

// SPDX-License-Identifier: MIT
#pragma once

/**
 * FlagGuard: sets a "running" flag for the life of a scope, so every way out of an operation
 * clears it again.
 */
class FlagGuard {
public:
    explicit FlagGuard(bool& flag)
        : flag_(flag) {
        flag_ = true;
    }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

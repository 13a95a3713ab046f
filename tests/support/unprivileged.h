// SPDX-License-Identifier: MIT
#pragma once

/**
 * Unprivileged: while it lives, file permissions hold for this process. Tests and CI run as
 * root, whom no permission stops; then the effective user becomes "nobody" (every thread
 * follows) and is root again when it ends. As an ordinary user it changes nothing.
 */
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool switched_ = false;
};

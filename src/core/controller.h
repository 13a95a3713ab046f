// SPDX-License-Identifier: MIT
#pragma once

/**
 * Controller: the base of every long-lived controller. Its owner runs onInit once, when the
 * controller starts, and onClose once, when it closes; Running<T> (core/running.h) does both
 * for an owner that holds it as a member.
 */
class Controller {
public:
    virtual ~Controller() = default;
    virtual void onInit() {}
    virtual void onClose() {}
};

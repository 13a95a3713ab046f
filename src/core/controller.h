// SPDX-License-Identifier: MIT
#pragma once

/**
 * Controller: the base of every long-lived controller held by the Registry. onInit runs once
 * when the instance is registered; onClose runs when it is removed (a link may see it twice,
 * so links make it harmless when repeated).
 */
class Controller {
public:
    virtual ~Controller() = default;
    virtual void onInit() {}
    virtual void onClose() {}
};

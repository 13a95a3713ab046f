// SPDX-License-Identifier: MIT
#pragma once

/**
 * UsbPermissionRequester: asks the system for access to USB serial adapters where it has to
 * be granted at run time. The desktop systems the console runs on need none, so it only
 * says so in the console log.
 */
class UsbPermissionRequester {
public:
    void requestUsbPermission();
};

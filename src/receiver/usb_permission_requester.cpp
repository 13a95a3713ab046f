// SPDX-License-Identifier: MIT
#include "receiver/usb_permission_requester.h"

#include "core/console_log.h"
#include "core/platform_info.h"

// Only writes a console line naming the platform and saying that no USB permission is needed.
void UsbPermissionRequester::requestUsbPermission() {
    consolelog::line(QStringLiteral("USB izni bu platformda (") + platformName() +
                     QStringLiteral(") gerekli değil."));
}

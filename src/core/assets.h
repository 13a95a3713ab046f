// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * The folder of files shipped with the program: "assets" beside the executable, where the
 * build and a Windows installation put it, or else "share/call-console" beside the program's
 * own folder, where the Debian package puts it (/usr/bin and /usr/share/call-console).
 * CALLCONSOLE_ASSETS names another folder.
 */
QString assetsDir();
QString assetPath(const QString& relative);

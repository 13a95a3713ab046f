// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * The folder of files shipped with the program ("assets"): beside the executable, which is
 * where the build and the installer put it.
 */
QString assetsDir();
QString assetPath(const QString& relative);

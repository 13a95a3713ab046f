// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** True on the desktop systems the console supports: Windows, Linux and macOS. */
bool isDesktop();

/** The operating system's name as the console log shows it ("windows", "linux", ...). */
QString platformName();

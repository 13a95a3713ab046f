// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

/** The buttons of the press plan, as statements for a console binary's database. */
QStringList planDefinitions();

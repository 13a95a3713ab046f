// SPDX-License-Identifier: MIT
#pragma once

#include "records/row.h"

#include <QString>

#include <optional>
#include <vector>

/**
 * The code of a button in `buttons` other than `code` whose name is `name`, as a waiter would
 * read them (blanks around and letter case aside); none for a blank name. Two tables of one
 * name are two tables nobody can tell apart on the screen.
 */
std::optional<QString> codeNamed(const std::vector<Row>& buttons, const QString& name,
                                 const QString& code);

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class Translator;

/**
 * Goes on with `proceed` at once while `takenBy` is none; otherwise first asks over `over`
 * whether the transmitter may share `name` with transmitter `takenBy`, "no" holding the focus,
 * and goes on only after "yes". Two tables of one name cannot be told apart on a card.
 */
void proceedUnlessNameTaken(QWidget& over, const Translator& translator, const QString& name,
                            const std::optional<QString>& takenBy, std::function<void()> proceed);

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class Translator;

/**
 * How a key pattern is shown: the key's name in the language on screen ("Key D" for "1111" and
 * for "0001"), or the pattern itself where it is no key of a transmitter.
 */
QString keyText(const Translator& translator, const QString& pattern);

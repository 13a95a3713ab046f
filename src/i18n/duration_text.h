// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <chrono>

class Translator;

/**
 * How long a call has waited, in the translator's language. Cards and history rows show the
 * short form, which stops at an hour ("45s", "5m 7s", "60+ min"); the reports show every wait
 * exactly, hours included ("1h 5m"). Parts of a second are cut off.
 */
QString shortDurationText(const Translator& translator, std::chrono::milliseconds duration);
QString exactDurationText(const Translator& translator, std::chrono::milliseconds duration);

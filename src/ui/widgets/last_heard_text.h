// SPDX-License-Identifier: MIT
#pragma once

#include "records/transmitter_silence.h"

#include <QString>

class Translator;

/**
 * How the button list tells a transmitter's hearing, in the language on screen: "not heard
 * yet"; its last press, and how many days ago; or, silent, the days and the question of its
 * battery.
 */
QString lastHeardText(const Translator& translator, const Hearing& hearing);

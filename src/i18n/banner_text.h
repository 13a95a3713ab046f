// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <QString>

class Translator;

/** The banner text in the translator's current language, its placeholders filled in. */
QString translateBannerText(const Translator& translator, const BannerText& text);

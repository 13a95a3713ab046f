// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "storage/insert_outcome.h"

#include <vector>

/** The banner one outcome of an insert shows: its title and its message, as translation keys. */
struct InsertBannerText {
    InsertOutcome::Kind outcome;
    const char* titleKey;
    const char* messageKey;
};

/**
 * What a definition form tells the operator after an insert: a banner for each outcome its
 * insert can give, and the console line's start for a statement the database refused.
 */
struct InsertTexts {
    const char* failedLine;
    std::vector<InsertBannerText> banners; // the last one also tells an outcome not listed
};

extern const InsertTexts buttonInsertTexts;
extern const InsertTexts bulkCancelInsertTexts;
extern const InsertTexts buttonEditTexts;

/**
 * The top-right banner of `outcome`: success for a stored definition, an error otherwise; a
 * storage error's text is its message's "reason".
 */
Banner insertBanner(const InsertTexts& texts, const InsertOutcome& outcome);

/** Shows insertBanner() on `page`; a storage error also writes its console line. */
void tellInsertOutcome(const InsertTexts& texts, const InsertOutcome& outcome, PageRef page);

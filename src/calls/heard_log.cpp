// SPDX-License-Identifier: MIT
#include "calls/heard_log.h"

#include "records/cagri.h"

// Codes come out in no particular order, as QHash keeps none. Clearing afterwards means each noted
// press is handed over once.
std::vector<std::pair<QString, QString>> HeardLog::take() {
    std::vector<std::pair<QString, QString>> heard;
    heard.reserve(std::size_t(pending_.size()));
    for (auto at = pending_.cbegin(); at != pending_.cend(); ++at)
        heard.emplace_back(at.key(), isoDateTimeText(at.value()));
    pending_.clear();
    return heard;
}

// SPDX-License-Identifier: MIT
#include "ui/history/history_filter_bar.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/widgets/period_choice.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Long enough for a word typed at a normal pace to ask once, short enough to feel immediate.
constexpr int typingPauseMs = 300;

} // namespace

// The text field and the day choice both end in changed(), which carries no values: a listener
// reads them through filter().
HistoryFilterBar::HistoryFilterBar(Translator& translator, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , search_(new QLineEdit(this))
    , days_(new PeriodChoice(translator, clock, trKey("history_days"), trKey("history_all_days"),
                             this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(220);
    row->addWidget(search_, 1);
    row->addSpacing(12);
    row->addWidget(days_);
    row->addStretch(1);

    typing_.setSingleShot(true);
    typing_.setInterval(typingPauseMs);
    connect(&typing_, &QTimer::timeout, this, &HistoryFilterBar::changed);
    // Each edit restarts the single-shot timer, so "abc" typed with gaps under 300 ms asks once,
    // 300 ms after the "c".
    connect(search_, &QLineEdit::textEdited, &typing_, qOverload<>(&QTimer::start));
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // Without this, the pause from the last keystroke would run out after Enter and ask a
        // second time.
        typing_.stop();
        emit changed();
    });
    // The clear button changes the text without an edit.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            typing_.stop();
            emit changed();
        }
    });
    connect(days_, &PeriodChoice::changed, this, &HistoryFilterBar::changed);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

// The name is trimmed, so a search of spaces alone counts as empty. With no period chosen, first
// and last keep the defaults of HistoryFilter.
HistoryFilter HistoryFilterBar::filter() const {
    HistoryFilter filter;
    filter.tableName = search_->text().trimmed();
    if (const std::optional<ReportPeriod> period = days_->period()) {
        filter.first = period->first;
        filter.last = period->last;
    }
    return filter;
}

// Emits nothing itself: changed() can come only from days_, through the connection made in the
// constructor.
void HistoryFilterBar::chooseDays(Days choice) {
    days_->choose(choice);
}

void HistoryFilterBar::chooseRange(QDate from, QDate to) {
    days_->chooseRange(from, to);
}

void HistoryFilterBar::searchFor(const QString& text) {
    {
        // Setting an empty text would otherwise emit changed() from the textChanged handler and
        // then again below.
        const QSignalBlocker quiet(search_);
        search_->setText(text);
    }
    typing_.stop();
    emit changed();
}

void HistoryFilterBar::retranslate() {
    search_->setPlaceholderText(translator_.text(QStringLiteral("history_search")));
    // The field has no label beside it, so screen readers get the placeholder, which must be
    // translated first.
    search_->setAccessibleName(search_->placeholderText());
}

// SPDX-License-Identifier: MIT
#include "ui/pages/history_filter_bar.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "reports/report_period.h"
#include "ui/wheel_safe_combo_box.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <iterator>

namespace {

// Builds the filter of the call history from a search box, a choice of days and two date fields,
// and emits changed() when the outcome may differ. The signal carries nothing: filter() reads the
// widgets when asked. Typing waits for a pause through a timer, while Enter, an emptied box and a
// new choice of days report at once. A key's position in this list is the combo box index that
// filter() and followDays() compare with the Days values, so the two orders must agree.
const char* const dayKeys[] = {trKey("history_all_days"),    trKey("period_today"),
                               trKey("period_yesterday"),    trKey("period_last_7_days"),
                               trKey("period_last_30_days"), trKey("period_range")};

// Long enough for a word typed at a normal pace to ask once, short enough to feel immediate.
constexpr int typingPauseMs = 300;

} // namespace

HistoryFilterBar::HistoryFilterBar(Translator& translator, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , clock_(clock)
    , search_(new QLineEdit(this))
    , daysLabel_(new QLabel(this))
    , days_(new WheelSafeComboBox(this))
    , from_(new QDateEdit(this))
    , to_(new QDateEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(220);
    // Items go in without text and before the index signal is connected, so filling the list emits
    // nothing; retranslate() names them.
    for (std::size_t i = 0; i < std::size(dayKeys); ++i)
        days_->addItem(QString());
    daysLabel_->setBuddy(days_);
    const QDate today = clock_.now().date();
    // Six days back plus today makes seven days. Both dates are set before their signals are
    // connected, so the start values do not emit changed().
    from_->setDate(today.addDays(-6));
    to_->setDate(today);
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        connect(edit, &QDateEdit::dateChanged, this, &HistoryFilterBar::changed);
    }
    row->addWidget(search_, 1);
    row->addSpacing(12);
    row->addWidget(daysLabel_);
    row->addWidget(days_);
    row->addWidget(from_);
    row->addWidget(to_);
    row->addStretch(1);

    typing_.setSingleShot(true);
    typing_.setInterval(typingPauseMs);
    connect(&typing_, &QTimer::timeout, this, &HistoryFilterBar::changed);
    // A keystroke restarts the pause: three letters typed 100 ms apart emit once, 500 ms after the
    // first.
    connect(search_, &QLineEdit::textEdited, &typing_, qOverload<>(&QTimer::start));
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // Without this stop the same text would be reported a second time when the pause ran out.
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
    connect(days_, &QComboBox::currentIndexChanged, this, [this] {
        followDays();
        emit changed();
    });
    followDays();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

HistoryFilter HistoryFilterBar::filter() const {
    HistoryFilter filter;
    filter.tableName = search_->text().trimmed();
    // Read at each call, so a bar left open past midnight gives the new day for Today.
    const QDate today = clock_.now().date();
    const auto preset = [&](ReportPeriod::Preset p) {
        const ReportPeriod period = ReportPeriod::preset(p, today);
        filter.first = period.first;
        filter.last = period.last;
    };
    switch (days_->currentIndex()) {
    case Today:
        preset(ReportPeriod::Preset::Today);
        break;
    case Yesterday:
        preset(ReportPeriod::Preset::Yesterday);
        break;
    case Last7Days:
        preset(ReportPeriod::Preset::Last7Days);
        break;
    case Last30Days:
        preset(ReportPeriod::Preset::Last30Days);
        break;
    case Range:
        // Either field may hold the later date: from the 9th to the 3rd still filters the 3rd to
        // the 9th.
        filter.first = std::min(from_->date(), to_->date());
        filter.last = std::max(from_->date(), to_->date());
        break;
    default:
        break;
    }
    return filter;
}

void HistoryFilterBar::chooseDays(Days choice) {
    days_->setCurrentIndex(choice);
}

void HistoryFilterBar::chooseRange(QDate from, QDate to) {
    {
        const QSignalBlocker blockFrom(from_);
        const QSignalBlocker blockTo(to_);
        from_->setDate(from);
        to_->setDate(to);
    }
    // Setting the index to the value it already has emits nothing, so changed() is sent by hand
    // here; otherwise the index handler sends it. With the date signals blocked above, one call
    // emits it once.
    if (days_->currentIndex() == Range)
        emit changed();
    else
        days_->setCurrentIndex(Range);
}

void HistoryFilterBar::searchFor(const QString& text) {
    {
        // Blocked so that an empty text does not emit through textChanged as well as below.
        const QSignalBlocker quiet(search_);
        search_->setText(text);
    }
    typing_.stop();
    emit changed();
}

void HistoryFilterBar::followDays() {
    const bool range = days_->currentIndex() == Range;
    from_->setVisible(range);
    to_->setVisible(range);
}

void HistoryFilterBar::retranslate() {
    search_->setPlaceholderText(translator_.text(QStringLiteral("history_search")));
    search_->setAccessibleName(search_->placeholderText());
    daysLabel_->setText(translator_.text(QStringLiteral("history_days")));
    for (int i = 0; i < int(std::size(dayKeys)); ++i)
        days_->setItemText(i, translator_.text(QString::fromLatin1(dayKeys[i])));
    days_->setAccessibleName(daysLabel_->text());
    from_->setAccessibleName(translator_.text(QStringLiteral("report_from")));
    to_->setAccessibleName(translator_.text(QStringLiteral("report_to")));
}

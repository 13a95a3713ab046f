// SPDX-License-Identifier: MIT
#include "ui/widgets/period_choice.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/widgets/wheel_safe_combo_box.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <iterator>

namespace {

// In the order of ReportPeriod::Preset, the range last.
const char* const periodKeys[] = {trKey("period_today"), trKey("period_yesterday"),
                                  trKey("period_last_7_days"), trKey("period_last_30_days"),
                                  trKey("period_range")};

} // namespace

// Both key pointers are kept and read again at each change of language, so the strings must
// outlive the widget; literals do.
PeriodChoice::PeriodChoice(Translator& translator, const Clock& clock, const char* labelKey,
                           const char* allDaysKey, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , clock_(clock)
    , labelKey_(labelKey)
    , allDaysKey_(allDaysKey)
    , label_(new QLabel(this))
    , list_(new WheelSafeComboBox(this))
    , from_(new QDateEdit(this))
    , to_(new QDateEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Rows are added empty and get their texts in retranslate(), which only rewrites existing
    // rows: 5 of them, or 6 with the row for every day.
    for (int i = 0; i <= rangeRow(); ++i)
        list_->addItem(QString());
    label_->setBuddy(list_);
    const QDate today = clock_.now().date();
    // Six days back with today included makes seven days. The signals are connected further down,
    // so setting up the dates and rows emits no changed().
    from_->setDate(today.addDays(-6));
    to_->setDate(today);
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            // With a preset chosen the dates do not count, so changing them is not reported.
            if (list_->currentIndex() == rangeRow())
                emit changed();
        });
    }
    row->addWidget(label_);
    row->addWidget(list_);
    row->addWidget(from_);
    row->addWidget(to_);
    connect(list_, &QComboBox::currentIndexChanged, this, [this] {
        followChoice();
        emit changed();
    });
    followChoice();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

// Takes the optional first row off the index, so that 0 is today with or without it. With that
// row, index 0 gives -1 and no period, index 3 gives preset 2 (the last 7 days), and index 5 gives
// 4, the range. The clock is read on each call, so a preset moves on after midnight.
std::optional<ReportPeriod> PeriodChoice::period() const {
    const int row = list_->currentIndex() - (allDaysKey_ ? 1 : 0);
    if (row < 0)
        return std::nullopt;
    if (row + 1 == int(std::size(periodKeys)))
        return ReportPeriod::range(from_->date(), to_->date());
    // The cast needs periodKeys and ReportPeriod::Preset to keep the same order.
    return ReportPeriod::preset(ReportPeriod::Preset(row), clock_.now().date());
}

void PeriodChoice::choose(int row) {
    list_->setCurrentIndex(row);
}

void PeriodChoice::chooseRange(QDate from, QDate to) {
    {
        // Blocks both edits, since with the range already chosen each setDate() could emit
        // changed(), the first with only one new date in place.
        const QSignalBlocker blockFrom(from_);
        const QSignalBlocker blockTo(to_);
        from_->setDate(from);
        to_->setDate(to);
    }
    // Selecting an already current row emits nothing, so changed() is sent by hand; otherwise the
    // list's own handler shows the dates and emits it.
    if (list_->currentIndex() == rangeRow())
        emit changed();
    else
        list_->setCurrentIndex(rangeRow());
}

// The last row's index: 4 for the five periods alone, 5 when every day comes first.
int PeriodChoice::rangeRow() const {
    return int(std::size(periodKeys)) - (allDaysKey_ ? 0 : 1);
}

void PeriodChoice::followChoice() {
    const bool range = list_->currentIndex() == rangeRow();
    from_->setVisible(range);
    to_->setVisible(range);
}

void PeriodChoice::retranslate() {
    label_->setText(translator_.text(QString::fromLatin1(labelKey_)));
    list_->setAccessibleName(label_->text());
    const int first = allDaysKey_ ? 1 : 0;
    if (allDaysKey_)
        list_->setItemText(0, translator_.text(QString::fromLatin1(allDaysKey_)));
    for (int i = 0; i < int(std::size(periodKeys)); ++i)
        list_->setItemText(first + i, translator_.text(QString::fromLatin1(periodKeys[i])));
    from_->setAccessibleName(translator_.text(QStringLiteral("report_from")));
    to_->setAccessibleName(translator_.text(QStringLiteral("report_to")));
}

// SPDX-License-Identifier: MIT
#include "ui/history/call_history_page.h"

#include "calls/call_controller.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/history/call_history_model.h"
#include "ui/history/history_filter_bar.h"
#include "ui/page/nav_items.h"
#include "ui/table/table_page_layouts.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_view.h"
#include "ui/widgets/page_header.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

CallHistoryPage::CallHistoryPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , callController_(context.services.calls)
    , database_(context.services.database)
    , title_(makePageHeader(this))
    , filterBar_(new HistoryFilterBar(translator_, callController_.clock(), this))
    , status_(new QLabel(this))
    , historyModel_(new CallHistoryModel(callController_.callHistory, translator_, this))
    , pane_(new TablePane(translator_, tablePageLayout(TablePage::CallHistory).emptyTextKey,
                          *historyModel_, this))
    , scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(title_);
    column->addWidget(filterBar_);
    status_->setObjectName(QStringLiteral("QuietText"));
    column->addWidget(status_);
    auto* tableRow = new QHBoxLayout;
    tableRow->setSpacing(0);
    tableRow->addWidget(pane_, 1);
    tableRow->addWidget(makeScrollColumn());
    column->addLayout(tableRow, 1);

    // The window fills the table, which never scrolls itself: every move goes to the bar.
    table()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table()->viewport()->installEventFilter(this);
    table()->installEventFilter(this);
    connect(historyModel_, &QAbstractItemModel::modelReset, this, &CallHistoryPage::tuneHeader);
    connect(scrollBar_, &QScrollBar::valueChanged, historyModel_,
            [this](int value) { historyModel_->setWindowStart(value); });
    connect(historyModel_, &CallHistoryModel::windowChanged, this, &CallHistoryPage::followWindow);
    connect(historyModel_, &CallHistoryModel::windowChanged, this, &CallHistoryPage::followStatus);
    connect(historyModel_, &QAbstractItemModel::modelReset, this, &CallHistoryPage::followStatus);
    connect(filterBar_, &HistoryFilterBar::changed, this, &CallHistoryPage::applyFilter);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    followWindow();
}

// The filtered history goes before the table that reads it. The table's own children send it
// events while they go, and this page must not read a table half destroyed.
CallHistoryPage::~CallHistoryPage() {
    table()->viewport()->removeEventFilter(this);
    table()->removeEventFilter(this);
    delete pane_;
    delete historyModel_;
}

QTableView* CallHistoryPage::table() const {
    return pane_->view();
}

// The bar stands beside the rows, below the table's header.
QWidget* CallHistoryPage::makeScrollColumn() {
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, tableHeaderHeight, 0, 0);
    layout->addWidget(scrollBar_);
    scrollBar_->setSingleStep(1);
    return holder;
}

bool CallHistoryPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table()->viewport() && event->type() == QEvent::Resize) {
        fitWindow();
        tuneHeader();
    }
    if (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress)
        return steer(event);
    return QWidget::eventFilter(watched, event);
}

// Two-word labels ("Çağrı Zamanı") take two lines in a narrow window instead of losing their
// end. Where equal shares would cut the call time or the outcome (the row's point, in its
// longest text in the current language), those and the short code get the room they need and
// the name and duration share the rest.
void CallHistoryPage::tuneHeader() {
    QHeaderView& header = *table()->horizontalHeader();
    header.setTextElideMode(Qt::ElideNone);
    // Who took and who closed a call wait for a wider window: the outcome is the row's point.
    constexpr int roomForWho = 640;
    const bool cramped = table()->viewport()->width() < roomForWho;
    const int who[] = {CallHistoryModel::TakenBy, CallHistoryModel::TakenAt,
                       CallHistoryModel::ClosedBy};
    for (int column : who)
        header.setSectionHidden(column, cramped);
    const int columns = historyModel_->columnCount() - (cramped ? int(std::size(who)) : 0);
    const int share = table()->viewport()->width() / columns;
    const bool narrow = share < std::max(historyModel_->neededWidth(CallHistoryModel::Zaman),
                                         historyModel_->neededWidth(CallHistoryModel::Onaylayan));
    for (int column :
         {CallHistoryModel::Butonkodu, CallHistoryModel::Zaman, CallHistoryModel::Onaylayan}) {
        header.setSectionResizeMode(column, narrow ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (narrow)
            header.resizeSection(column, historyModel_->neededWidth(column));
    }
}

// As many whole rows as the table has room for: the last row is never cut.
void CallHistoryPage::fitWindow() {
    const int rowHeight = std::max(1, table()->verticalHeader()->defaultSectionSize());
    historyModel_->setWindowCapacity(table()->viewport()->height() / rowHeight);
}

void CallHistoryPage::followWindow() {
    const qint64 last =
        std::min<qint64>(historyModel_->lastWindowStart(), std::numeric_limits<int>::max());
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, static_cast<int>(last));
    scrollBar_->setPageStep(historyModel_->windowCapacity());
    scrollBar_->setValue(static_cast<int>(historyModel_->windowStart()));
    scrollBar_->setVisible(last > 0);
}

// The wheel and the moving keys on the table move the window instead.
bool CallHistoryPage::steer(QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(scrollBar_, event);
        return true;
    }
    static const std::pair<int, QAbstractSlider::SliderAction> moves[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (const auto& [movingKey, action] : moves)
        if (key == movingKey) {
            scrollBar_->triggerAction(action);
            return true;
        }
    return false;
}

// A new filter is a new filtered history: the table shows it from its top, the old one goes.
void CallHistoryPage::applyFilter() {
    const HistoryFilter filter = filterBar_->filter();
    if (filtered_ && filtered_->filter() == filter)
        return;
    if (!filtered_ && filter.isEmpty())
        return;
    std::unique_ptr<CallHistory> next;
    if (!filter.isEmpty())
        next = std::make_unique<CallHistory>(database_, filter, callController_.callHistory);
    historyModel_->setHistory(next ? *next : callController_.callHistory);
    filtered_ = std::move(next);
    followStatus();
}

QString CallHistoryPage::statusText() const {
    return status_->isHidden() ? QString() : status_->text();
}

void CallHistoryPage::followStatus() {
    status_->setVisible(filtered_ != nullptr);
    if (!filtered_) {
        pane_->setEmptyTextKey(trKey("no_call_history"));
        return;
    }
    const bool searching = filtered_->searching();
    const QString count = QString::number(historyModel_->historyRows());
    const char* statusKey = searching ? trKey("history_searching_found") : trKey("history_found");
    status_->setText(
        translator_.text(QString::fromLatin1(statusKey), {{QStringLiteral("count"), count}}));
    pane_->setEmptyTextKey(searching ? trKey("history_searching") : trKey("history_no_match"));
}

void CallHistoryPage::retranslate() {
    followStatus();
    title_->setText(pageTitle(translator_, CallHistoryPosition));
    table()->setAccessibleName(title_->text());
    scrollBar_->setAccessibleName(title_->text());
    tuneHeader();
}

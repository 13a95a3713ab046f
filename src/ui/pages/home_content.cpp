// SPDX-License-Identifier: MIT
#include "ui/pages/home_content.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "ui/confirm_dialog.h"
#include "ui/pages/call_card.h"
#include "ui/pages/call_grid.h"
#include "ui/sizing.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

HomeContent::HomeContent(Translator& translator, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , callController_(Registry::instance().get<CallController>())
    , portManager_(Registry::instance().get<PortManagerController>())
    , settings_(Registry::instance().get<SettingsController>()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    emptyText_ = new QLabel(this);
    emptyText_->setObjectName(QStringLiteral("QuietText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(emptyText_);
    stack_->addWidget(buildGrid());
    column->addWidget(stack_, 1);
    column->addWidget(buildDisconnectStrip());

    callsSubscription_ = callController_.callList.subscribe([this] { refreshCards(); });
    connectionSubscription_ =
        portManager_.isConnected.subscribe([this](bool connected) { followConnection(connected); });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    followConnection(portManager_.isConnected.value());
    refreshCards();

    refreshTimer_.setInterval(1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &HomeContent::tick);
    refreshTimer_.start();
}

QWidget* HomeContent::buildGrid() {
    grid_ = new CallGrid;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CallScroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the cards take the focus, and the arrows move it
    scroll->setWidget(grid_);
    // The scroll area fills both with the palette's grey; the cards lie on the page's own.
    scroll->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    connect(grid_, &CallGrid::cardTapped, this, &HomeContent::openDialogFor);
    connect(grid_, &CallGrid::currentCardMoved, scroll, [scroll](const QRect& area) {
        scroll->ensureVisible(area.center().x(), area.center().y(), area.width() / 2,
                              area.height() / 2);
    });
    return scroll;
}

void HomeContent::openDialogFor(const QString& callKey) {
    for (const CagriPtr& call : callController_.callList.value()) {
        if (callKeyOf(call->butonkodu(), call->tus()) == callKey) {
            _showConfirmationDialog(call);
            return;
        }
    }
}

QWidget* HomeContent::buildDisconnectStrip() {
    strip_ = new QLabel(this);
    strip_->setObjectName(QStringLiteral("DisconnectStrip"));
    strip_->setAlignment(Qt::AlignCenter);
    strip_->setWordWrap(true);
    return strip_;
}

bool HomeContent::showsEmptyText() const {
    return stack_->currentWidget() == emptyText_;
}

bool HomeContent::showsDisconnectStrip() const {
    return !strip_->isHidden();
}

void HomeContent::tick() {
    refreshCards();
    callController_.checkAndCloseExpiredCalls();
}

void HomeContent::refreshCards() {
    const auto& calls = callController_.callList.value();
    const qint64 now = callController_.clock().now().toMSecsSinceEpoch();
    const int delay = delayThreshold(settings_.selectedGecikme.value());
    callTimes_.forgetOthers(calls);
    std::vector<CallCardModel> cards;
    cards.reserve(calls.size());
    for (const CagriPtr& call : calls)
        cards.push_back(_buildCallCard(*call, callTimes_.epochMs(call->zaman()), now, delay));
    grid_->setCards(std::move(cards));
    stack_->setCurrentIndex(calls.empty() ? 0 : 1);
}

void HomeContent::followConnection(bool connected) {
    strip_->setVisible(!connected);
}

void HomeContent::retranslate() {
    emptyText_->setText(translator_.text(QStringLiteral("no_active_call")));
    grid_->setAccessibleName(translator_.text(QStringLiteral("monitoring")));
    strip_->setText(translator_.text(QStringLiteral("disconnect_warning")));
}

void HomeContent::resizeEvent(QResizeEvent* event) {
    const Sizing sizing = sizingOf(this);
    grid_->setSizing(sizing);
    QFont quiet = emptyText_->font();
    quiet.setPixelSize(qMax(16, qRound(sizing.textSize(14))));
    emptyText_->setFont(quiet);
    QFont warning = strip_->font();
    warning.setPixelSize(qMax(16, qRound(sizing.textSize(13))));
    warning.setWeight(QFont::DemiBold);
    strip_->setFont(warning);
    strip_->setMinimumHeight(QFontMetrics(warning).height() + 24);
    QWidget::resizeEvent(event);
}

void HomeContent::_showConfirmationDialog(const CagriPtr& call) {
    CallController& calls = callController_;
    const QString code = call->butonkodu();
    const QString key = call->tus();
    auto* dialog =
        new ConfirmDialog(window(), translator_.text(QStringLiteral("close_call")),
                          translator_.text(QStringLiteral("close_call_confirmation"),
                                           {{QStringLiteral("table_name"), call->masaadi()}}),
                          {{translator_.text(QStringLiteral("no"))},
                           {translator_.text(QStringLiteral("yes")), true,
                            [&calls, code, key] { calls.closeCall(code, key); }}},
                          true);
    dialog->open();
}

// SPDX-License-Identifier: MIT
// SettingsPage: its column of sections, and how each control follows and changes the settings.
#include "ui/settings/settings_page.h"

#include "backup/backup_controller.h"
#include "calls/call_controller.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "ui/settings/peer_section.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/labelled_combo_box.h"
#include "ui/widgets/page_header.h"
#include "ui/widgets/page_scroll.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/widgets/wheel_safe_combo_box.h"
#include "ui/widgets/wrapping_row.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the settings page as one scrolling column and keeps its controls in step with the
// controllers behind them. A user's choice goes from a control to a controller or the translator;
// a change in what the page observes leads back to redraw(), which writes the values in effect
// into the controls with signals blocked. The constructor's order matters: the controls must exist
// before they are connected and before the subscriptions are made, and retranslate() comes last to
// give the first texts and, through redraw(), the first values.
constexpr int listWidth = 420;

// With the list from languageChoices(), "tr-TR" gives 0 and "en-US" gives 1. An unknown value
// gives -1, which leaves a combo box without a selection, so its placeholder text shows.
int indexOf(const std::vector<Choice>& choices, const QString& value) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value)
            return int(i);
    return -1;
}

} // namespace

SettingsPage::SettingsPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , services_(context.services)
    , translator_(context.services.translator)
    , page_(context.page)
    , settings_(context.services.settings)
    , portManager_(context.services.ports)
    , callController_(context.services.calls)
    , backups_(context.services.backups) {
    auto* pageColumn = new QVBoxLayout(this);
    pageColumn->setContentsMargins(pageHeaderMargins());
    header_ = makePageHeader(this);
    pageColumn->addWidget(header_);
    auto* scroll = makePageScroll(QStringLiteral("SettingsScroll"), buildColumn(), this);
    // The scroll area itself takes no focus, so Tab moves between the controls without stopping on
    // it.
    scroll->setFocusPolicy(Qt::NoFocus);
    pageColumn->addWidget(scroll, 1);
    connectControls();
    followObservables();
    retranslate();
}

SettingsPage::~SettingsPage() = default;

// The layout is installed on `content` from the start because the helpers take the parent of their
// new widgets from column->parentWidget().
QWidget* SettingsPage::buildColumn() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(6);

    QLabel* titleBluetooth = addTitle(column, "bluetooth");
    bluetooth_ = new ToggleSwitch(content);
    column->addWidget(bluetooth_);
    titleBluetooth->setBuddy(bluetooth_);

    QLabel* titlePortList = addTitle(column, "tarno_port");
    portList_ = new LabelledComboBox(content);
    portList_->setMaximumWidth(listWidth);
    column->addWidget(portList_);
    titlePortList->setBuddy(portList_);
    // Its text follows the link (a cable, or Bluetooth), so it is not among the fixed texts.
    portHint_ = new QLabel(content);
    portHint_->setObjectName(QStringLiteral("SecondaryText"));
    portHint_->setWordWrap(true);
    column->addWidget(portHint_);
    portStatus_ = new QLabel(content);
    portStatus_->setObjectName(QStringLiteral("PortStatus"));
    portStatus_->setMaximumWidth(listWidth);
    column->addWidget(portStatus_);

    buildDeclaredSections(column);

    QLabel* titleLanguageList = addTitle(column, "select_language");
    languageList_ = new WheelSafeComboBox(content);
    languageList_->setMaximumWidth(listWidth);
    // The item texts are the same in both languages, so they are set once here; the locale travels
    // as item data, which the activated handler reads.
    for (const Choice& choice : languageChoices())
        languageList_->addItem(choice.itemText, choice.value);
    column->addWidget(languageList_);
    titleLanguageList->setBuddy(languageList_);

    buildPeerSections(column);

    addTitle(column, "database_operations");
    column->addWidget(buildDatabaseButtons());
    column->addWidget(buildBackupRow());
    // Takes the spare height of a tall window, so the sections stay together at the top.
    column->addStretch(1);
    return content;
}

// Each peer supplies the function that builds its own section. The widgets belong to the column's
// parent; peerSections_ just keeps pointers to them in display order, for unappliedChanges() to
// ask.
void SettingsPage::buildPeerSections(QVBoxLayout* column) {
    // The peers that run (none in this page's own tests), in the graph's order.
    for (const ShownPeer& shown : services_.peers) {
        column->addSpacing(14);
        PeerSection* section =
            shown.section(*shown.peer, translator_, services_.dialogs, column->parentWidget());
        column->addWidget(section);
        peerSections_.push_back(section);
    }
}

QLabel* SettingsPage::addTitle(QVBoxLayout* column, const char* key) {
    auto* title = new QLabel(column->parentWidget());
    title->setObjectName(QStringLiteral("SectionTitle"));
    title->setWordWrap(true);
    // The gap separates a section from the one above, so the first title, added to an empty
    // column, gets none.
    if (column->count() > 0)
        column->addSpacing(14);
    column->addWidget(title);
    texts_.emplace_back(title, key);
    return title;
}

void SettingsPage::addExplanation(QVBoxLayout* column, const char* key) {
    auto* text = new QLabel(column->parentWidget());
    text->setObjectName(QStringLiteral("SecondaryText"));
    text->setWordWrap(true);
    column->addWidget(text);
    texts_.emplace_back(text, key);
}

QComboBox* SettingsPage::addChoiceSection(QVBoxLayout* column, const char* titleKey,
                                          const std::vector<QString>& values) {
    QLabel* title = addTitle(column, titleKey);
    auto* list = new WheelSafeComboBox(column->parentWidget());
    list->setMaximumWidth(listWidth);
    // The value is stored as item data, which is what showChoice() searches; the item's position
    // and text carry no meaning for the settings.
    for (const QString& value : values)
        list->addItem(QString(), value);
    column->addWidget(list);
    title->setBuddy(list);
    return list;
}

QWidget* SettingsPage::buildDatabaseButtons() {
    // Created without a parent: it gets one when buildColumn() adds it to the column.
    auto* row = new WrappingRow;
    exportButton_ = new QPushButton(row);
    exportButton_->setObjectName(QStringLiteral("ExportButton"));
    importButton_ = new QPushButton(row);
    importButton_->setObjectName(QStringLiteral("ImportButton"));
    // The ratio is read once, so the icons are drawn for the screen scale at the time the page is
    // built.
    const qreal ratio = devicePixelRatioF();
    exportButton_->setIcon(QIcon(icons::render(0xE896, QStringLiteral("export.svg"), 16, ratio)));
    importButton_->setIcon(QIcon(icons::render(0xE898, QStringLiteral("import.svg"), 16, ratio)));
    row->addWidget(exportButton_);
    row->addWidget(importButton_);
    return row;
}

// The handlers use clicked and activated, which report the user's action, and not toggled or
// currentIndexChanged, which also fire when code sets a value. Otherwise a control updated from
// the settings could store its value again.
void SettingsPage::connectControls() {
    connect(bluetooth_, &QAbstractButton::clicked, this,
            [this](bool on) { showStored(settings_.choose(settings_.bluetoothEnabled, on)); });
    connect(portList_, &QComboBox::activated, this, [this](int index) {
        showStored(
            settings_.choose(portManager_.selectedPort, portList_->itemData(index).toString()));
    });
    // Queued: the choice that closed the list is taken before the held-back items go in.
    connect(portList_, &LabelledComboBox::popupHidden, this, &SettingsPage::showPorts,
            Qt::QueuedConnection);
    // The preferences store keeps the language (the Translator), not the settings row.
    connect(languageList_, &QComboBox::activated, this, [this](int index) {
        translator_.changeLocale(languageList_->itemData(index).toString());
    });
    connect(exportButton_, &QPushButton::clicked, this, &SettingsPage::exportDatabase);
    connect(importButton_, &QPushButton::clicked, this, &SettingsPage::importDatabase);
    connect(openBackupsButton_, &QPushButton::clicked, this, &SettingsPage::openBackupsFolder);
}

void SettingsPage::showStored(const Status& stored) {
    if (stored.ok())
        return;
    page_.show(Banner{{trKey("banner_settings")},
                      {trKey("banner_settings_not_saved")},
                      BannerKind::Error,
                      BannerPlace::TopRight,
                      false});
}

// The titles come in the order of the sections on the page; an empty list means no section has
// anything waiting for Apply.
QStringList SettingsPage::unappliedChanges() const {
    QStringList unapplied;
    for (const PeerSection* section : peerSections_)
        if (section->hasUnappliedChanges())
            unapplied << section->title();
    return unapplied;
}

// A change redraws the whole page rather than one control, because some controls depend on several
// values: the port hint reads the chosen port, the link's state and the Bluetooth setting. A
// change of language goes to retranslate() instead, since the fixed texts must follow as well.
void SettingsPage::followObservables() {
    const auto redrawOn = [this](auto& observable) {
        subscriptions_.push_back(observable.subscribe([this](const auto&...) { redraw(); }));
    };
    for (Subscription& each : settings_.subscribeEach([this] { redraw(); }))
        subscriptions_.push_back(std::move(each));
    redrawOn(portManager_.availablePorts);
    redrawOn(portManager_.isConnected);
    subscriptions_.push_back(
        translator_.locale.subscribe([this](const QString&) { retranslate(); }));
    // The backup controller may be null, and then there is nothing to follow.
    if (backups_) {
        redrawOn(backups_->lastBackup);
        redrawOn(backups_->lastFailure);
    }
}

// Ends with redraw() because texts such as the port's status and hint are chosen from the current
// state and are not in texts_; without it they would stay in the former language.
void SettingsPage::retranslate() {
    header_->setText(translator_.text(QStringLiteral("settings")));
    for (const auto& [label, key] : texts_)
        label->setText(translator_.text(QString::fromLatin1(key)));
    bluetooth_->setAccessibleName(translator_.text(QStringLiteral("bluetooth")));
    languageList_->setPlaceholderText(translator_.text(QStringLiteral("select_language")));
    exportButton_->setText(translator_.text(QStringLiteral("export_db")));
    importButton_->setText(translator_.text(QStringLiteral("import_db")));
    openBackupsButton_->setText(translator_.text(QStringLiteral("open_backups_folder")));
    retranslateItems();
    redraw();
}

void SettingsPage::retranslateItems() {
    retranslateDeclared();
}

void SettingsPage::redraw() {
    {
        // The inner block ends this blocker right after the switch is set; the one for the
        // language list lasts to the end of the function.
        const QSignalBlocker blocker(bluetooth_);
        bluetooth_->setChecked(settings_.bluetoothEnabled());
    }
    showPorts();
    showPortHint();
    showPortStatus(portManager_.isConnected());
    showDeclared();
    showLastBackup();
    const QSignalBlocker blocker(languageList_);
    languageList_->setCurrentIndex(indexOf(languageChoices(), translator_.currentLocale()));
}

void SettingsPage::showPorts() {
    // The port check assigns the list every two seconds, and a Bluetooth scan at every
    // advertisement: rebuilding the items under an open list would close it, or move the
    // entry under the operator's pointer. They wait until it closes.
    const QSignalBlocker blocker(portList_);
    const std::vector<ReceiverDevice>& listed = portManager_.availablePorts();
    // shownPorts_ is what the items were built from. While the list is open it keeps its old
    // value, so the call made when the list closes still sees the difference and rebuilds. An
    // unchanged list is not rebuilt.
    if (listed != shownPorts_ && !portList_->popupOpen()) {
        shownPorts_ = listed;
        portList_->clear();
        for (const ReceiverDevice& port : shownPorts_)
            portList_->addItem(port.deviceName(), port.deviceId());
    }
    const QString selected = portManager_.selectedPort();
    // findData() gives -1 when the chosen port is not among the items, which clears the selection;
    // the text set below still tells which port is chosen. With the list open the index is left
    // alone.
    if (!portList_->popupOpen())
        portList_->setCurrentIndex(portList_->findData(selected));
    // A device by its name; its identifier only while its name is not known.
    const auto entry = std::find_if(listed.begin(), listed.end(), [&](const ReceiverDevice& d) {
        return d.deviceId() == selected;
    });
    // The name is looked up in the newest list, not in the items, so it is current even while new
    // items are held back. Nothing chosen shows port_not_selected, a listed device its name, and a
    // chosen device that is not listed its identifier.
    portList_->setShownText(selected.isEmpty()
                                ? translator_.text(QStringLiteral("port_not_selected"))
                            : entry != listed.end() ? entry->deviceName()
                                                    : selected);
}

void SettingsPage::showPortHint() {
    // The first step is the choice; the cable (or the radio's range) is worth checking only
    // once a chosen receiver does not answer.
    const bool chosen = !portManager_.selectedPort().isEmpty();
    const QString key = !chosen                        ? QStringLiteral("choose_port_in_list")
                        : settings_.bluetoothEnabled() ? QStringLiteral("ensure_device_nearby")
                                                       : QStringLiteral("ensure_port_connected");
    portHint_->setText(translator_.text(key));
    // With a chosen port and a working link the hint is hidden, though its text is still set. With
    // a chosen port, no link and Bluetooth on, ensure_device_nearby shows. With no port chosen the
    // hint shows whatever the link's state.
    portHint_->setVisible(!chosen || !portManager_.isConnected());
}

void SettingsPage::showPortStatus(bool connected) {
    portStatus_->setText(translator_.text(connected ? QStringLiteral("port_connected")
                                                    : QStringLiteral("port_not_connected")));
    // Every redraw() comes through here, so the style is renewed only when the state changes. A
    // property not yet set also reads as false; without the isValid() test a first call with false
    // would look unchanged and the label would miss its first styling.
    if (portStatus_->property("connected").toBool() == connected &&
        portStatus_->property("connected").isValid())
        return;
    portStatus_->setProperty("connected", connected);
    portStatus_->style()->unpolish(portStatus_);
    portStatus_->style()->polish(portStatus_);
}

// Finds the item by its stored value, so the result does not depend on the language or on the
// order of the items.
void SettingsPage::showChoice(QComboBox* list, const QString& value) {
    // A value not offered (from a file made elsewhere) shows an empty closed list.
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(list->findData(value));
}

// The three time labels share one lookup and differ only in the TimeSetting they pass; a value
// without a key gives an empty text.
QString SettingsPage::getGecikmeLabel(const QString& value) const {
    return timeLabel(translator_, TimeSetting::Delay, value);
}

QString SettingsPage::getHatirlatmaLabel(const QString& value) const {
    return timeLabel(translator_, TimeSetting::Reminder, value);
}

QString SettingsPage::getOtomatikLabel(const QString& value) const {
    return timeLabel(translator_, TimeSetting::AutoCompletion, value);
}

QString SettingsPage::getSoundLabel(const QString& value) const {
    return soundLabel(translator_, value);
}

// SPDX-License-Identifier: MIT
#include "ui/pages/phone_section.h"

#include "core/file_dialogs.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "phone/qr_code.h"
#include "ui/toggle_switch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Shows the settings and state of the server for the staff's phones, and draws the QR code of the
// address a phone opens. The constructor builds the form, fills it from PhoneView's settings, then
// connects the buttons and subscribes to status, page count and language. apply() and signOut()
// act on PhoneView and leave their outcome in problemKey_ or doneKey_, which retranslate() turns
// into the line beside Apply. retranslate() ends in showState(), the one place that decides what
// is visible while the server listens.
constexpr int fieldWidth = 420;
constexpr int quietModules = 4;

} // namespace

QPixmap qrPixmap(const QString& text, int module) {
    const QrCode code = QrCode::encode(text);
    // Size 0 means there is no code to draw; the null pixmap leaves the label empty.
    if (code.size == 0)
        return {};
    // The margin counts on both sides: a code of 21 modules at 5 pixels gives (21 + 8) * 5 = 145
    // pixels, with the first module at (20, 20).
    const int side = (code.size + 2 * quietModules) * module;
    QPixmap pixmap(side, side);
    // The fill supplies the margin and the light modules, so the loop paints only the dark ones.
    // It is white whatever the colours of the window, as scanners need the contrast.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.at(x, y))
                painter.fillRect((x + quietModules) * module, (y + quietModules) * module, module,
                                 module, Qt::black);
    return pixmap;
}

PhoneSection::PhoneSection(Translator& translator, PhoneView& phones, FileDialogs& dialogs,
                           QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , phones_(phones)
    , dialogs_(dialogs) {
    // build() comes first, since the calls below use the widgets and buttons it creates.
    build();
    showSettings(phones_.settings());
    connect(apply_, &QPushButton::clicked, this, &PhoneSection::apply);
    connect(signOut_, &QPushButton::clicked, this, &PhoneSection::signOut);
    connect(chooseCert_, &QPushButton::clicked, this,
            [this] { choose(cert_, trKey("phones_cert_file")); });
    connect(chooseKey_, &QPushButton::clicked, this,
            [this] { choose(key_, trKey("phones_key_file")); });
    statusSubscription_ = phones_.status.subscribe([this](const PhoneStatus&) { showState(); });
    // The status line contains the number of pages, so a change of that number alone must redraw
    // it too.
    pagesSubscription_ = phones_.pages.subscribe([this](int) { showState(); });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

void PhoneSection::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto text = [&](const char* objectName, const char* key) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(objectName));
        label->setWordWrap(true);
        column->addWidget(label);
        labels_.emplace_back(label, key);
        return label;
    };
    text("SectionTitle", trKey("phones"));
    text("SecondaryText", trKey("phones_explanation"));
    enabled_ = new ToggleSwitch(this);
    column->addWidget(enabled_);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    port_ = new QSpinBox(this);
    port_->setRange(1, 65535);
    port_->setMaximumWidth(fieldWidth / 3);
    auto* portLabel = new QLabel(this);
    labels_.emplace_back(portLabel, trKey("phones_port"));
    portLabel->setBuddy(port_);
    // The port takes row 0 by number, so rowCount() gives row 1 to the certificate and row 2 to
    // the key.
    grid->addWidget(portLabel, 0, 0);
    grid->addWidget(port_, 0, 1);
    cert_ = addFileRow(grid, trKey("phones_cert_file"), chooseCert_);
    key_ = addFileRow(grid, trKey("phones_key_file"), chooseKey_);
    // The empty fourth column takes the spare width and keeps labels, fields and buttons together
    // at the left.
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);

    auto* applyRow = new QHBoxLayout;
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("FilledButton"));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("ProblemText"));
    problem_->setWordWrap(true);
    applyRow->addWidget(apply_);
    applyRow->addWidget(problem_, 1);
    column->addLayout(applyRow);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("BrokerStatus"));
    status_->setMaximumWidth(fieldWidth);
    status_->setWordWrap(true);
    column->addWidget(status_);

    addressTitle_ = text("SecondaryText", trKey("phones_address"));
    address_ = new QLabel(this);
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    address_->setWordWrap(true);
    address_->setMaximumWidth(fieldWidth);
    column->addWidget(address_);
    qr_ = new QLabel(this);
    column->addWidget(qr_);
    plainNote_ = text("SecondaryText", trKey("phones_plain_note"));
    plainNote_->setMaximumWidth(fieldWidth + 120);
    signOut_ = new QPushButton(this);
    column->addWidget(signOut_, 0, Qt::AlignLeft);
}

// Appends a row of label, path field and file button. The button goes back through `choose`, a
// reference to the caller's member, because the return value is already the field; inside this
// method the parameter hides the method of the same name.
QLineEdit* PhoneSection::addFileRow(QGridLayout* grid, const char* labelKey, QPushButton*& choose) {
    auto* label = new QLabel(this);
    auto* field = new QLineEdit(this);
    field->setMinimumWidth(fieldWidth * 2 / 3);
    field->setMaximumWidth(fieldWidth);
    label->setBuddy(field);
    labels_.emplace_back(label, labelKey);
    choose = new QPushButton(this);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(choose, row, 2);
    return field;
}

void PhoneSection::showSettings(const PhoneSettings& settings) {
    enabled_->setChecked(settings.enabled);
    port_->setValue(settings.port);
    cert_->setText(settings.certFile);
    key_->setText(settings.keyFile);
}

void PhoneSection::apply() {
    // Starts from the current settings, so whatever the form has no field for goes back unchanged.
    PhoneSettings settings = phones_.settings();
    settings.enabled = enabled_->isChecked();
    settings.port = port_->value();
    settings.certFile = cert_->text().trimmed();
    settings.keyFile = key_->text().trimmed();
    // Otherwise the message of an earlier sign-out would appear again after an Apply without a
    // problem.
    doneKey_ = nullptr;
    problemKey_ = phones_.apply(settings).value_or(nullptr);
    retranslate();
}

// Sets both keys on each run, one to a text and the other to null, so a failure and a success
// never show together.
void PhoneSection::signOut() {
    const Status done = phones_.signOutAll();
    problemKey_ = done.ok() ? nullptr : trKey("phones_problem_file");
    doneKey_ = done.ok() ? trKey("phones_signed_out") : nullptr;
    retranslate();
}

// Serves both file buttons; the dialog's title is the same text as the field's label. If no file
// comes back, the field stays as it was.
void PhoneSection::choose(QLineEdit* field, const char* titleKey) {
    if (const std::optional<QString> file =
            dialogs_.chooseFile(translator_.text(QLatin1String(titleKey))))
        field->setText(*file);
}

// Redraws all that depends on the server: the status line, the address with its code, and which
// widgets show. It reads the state from phones_ instead of taking it as an argument, so the
// subscriptions and retranslate() can all call it.
void PhoneSection::showState() {
    const PhoneStatus& state = phones_.status();
    const bool on = state.state == PhoneStatus::State::Listening;
    QString text;
    const char* look = "quiet";
    if (on) {
        text = translator_.text(QStringLiteral("phones_listening"),
                                {{QStringLiteral("count"), QString::number(phones_.pageCount())}});
        look = "good";
    } else if (state.state == PhoneStatus::State::Failed) {
        text = translator_.text(QStringLiteral("phones_failed")) + QStringLiteral(" (") +
               state.detail + QLatin1Char(')');
        look = "bad";
    } else {
        text = translator_.text(QStringLiteral("phones_off"));
    }
    status_->setText(text);
    status_->setProperty("look", QLatin1String(look));
    // The style sheet looks at "look" again only when the label is polished anew.
    status_->style()->unpolish(status_);
    status_->style()->polish(status_);
    // Asked for only while the server listens; in the other states the text and the code are
    // emptied as well as hidden.
    const QString address = on ? phones_.pairingAddress() : QString();
    address_->setText(address);
    qr_->setPixmap(on ? qrPixmap(address, 5) : QPixmap());
    for (QWidget* shown : std::initializer_list<QWidget*>{addressTitle_, address_, qr_, signOut_})
        shown->setVisible(on);
    // Needs both conditions: a listening server and settings without TLS.
    plainNote_->setVisible(on && !phones_.settings().tls());
}

void PhoneSection::retranslate() {
    for (const auto& [label, key] : labels_)
        label->setText(translator_.text(QLatin1String(key)));
    enabled_->setAccessibleName(translator_.text(QStringLiteral("phones_switch")));
    chooseCert_->setText(translator_.text(QStringLiteral("phones_choose_cert")));
    chooseKey_->setText(translator_.text(QStringLiteral("phones_choose_key")));
    apply_->setText(translator_.text(QStringLiteral("phones_apply")));
    signOut_->setText(translator_.text(QStringLiteral("phones_sign_out")));
    qr_->setAccessibleName(translator_.text(QStringLiteral("phones_qr")));
    // A problem takes precedence over a success message; with neither, the line is blank.
    const char* shownKey = problemKey_ ? problemKey_ : doneKey_;
    problem_->setText(shownKey ? translator_.text(QLatin1String(shownKey)) : QString());
    // The status text carries a translated sentence with the count in it, so it is composed again
    // instead of being looked up through labels_.
    showState();
}

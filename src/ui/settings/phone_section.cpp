// SPDX-License-Identifier: MIT
#include "ui/settings/phone_section.h"

#include "core/file_dialogs.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "phone/qr_code.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/toggle_switch.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Edits the settings of the phone pages, shows whether they are being served and, while they are,
// offers the pairing address as text and QR code, the list of phones and a button that signs all
// of them out. Fields reach phones_ only through apply(). Changes of status or page count come
// back by subscription to showState(), which redraws what depends on them, the list included.
// apply() and signOut() share one message line: each leaves at most one of problemKey_ and
// doneKey_ set, and retranslate() turns that key into text.
constexpr int fieldWidth = SectionForm::fieldWidth;
// White modules kept on each side of the code; the QR standard asks for four, and a reader may not
// find the code without them.
constexpr int quietModules = 4;

} // namespace

// Draws `text` as a QR code with `module` pixels to each square, or returns a null pixmap when the
// encoder gives no code.
QPixmap qrPixmap(const QString& text, int module) {
    const QrCode code = QrCode::encode(text);
    if (code.size == 0)
        return {};
    // A code of 21 modules drawn at 5 pixels gives (21 + 8) * 5 = 145 pixels a side, its first
    // module starting at pixel 20.
    const int side = (code.size + 2 * quietModules) * module;
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined, so this fill makes both the border and the light
    // modules; the loop paints the dark ones only.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.at(x, y))
                painter.fillRect((x + quietModules) * module, (y + quietModules) * module, module,
                                 module, Qt::black);
    return pixmap;
}

// build() goes first, since the other calls use the widgets it makes. The fields are filled before
// changes are watched, and the closing retranslate() gives the buttons their texts and draws the
// first state.
PhoneSection::PhoneSection(Translator& translator, PhoneView& phones, FileDialogs& dialogs,
                           QWidget* parent)
    : PeerSection(parent)
    , translator_(translator)
    , phones_(phones)
    , dialogs_(dialogs)
    , form_(*this, translator, trKey("phones"), trKey("phones_explanation")) {
    build();
    showSettings(phones_.settings());
    form_.watchChanges([this] { return fromFields() != phones_.settings(); });
    connect(form_.apply(), &QPushButton::clicked, this, &PhoneSection::apply);
    connect(signOut_, &QPushButton::clicked, this, &PhoneSection::askSignOut);
    connect(chooseCert_, &QPushButton::clicked, this,
            [this] { choose(cert_, trKey("phones_cert_file")); });
    connect(chooseKey_, &QPushButton::clicked, this,
            [this] { choose(key_, trKey("phones_key_file")); });
    statusSubscription_ = phones_.status.subscribe([this](const PhoneStatus&) { showState(); });
    pagesSubscription_ = phones_.pages.subscribe([this](int) { showState(); });
    // The list has its own signal, so a change among the phones rebuilds the rows without drawing
    // the QR code again.
    phoneListSubscription_ = phones_.phoneListChanged.subscribe([this] { showPhones(); });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

void PhoneSection::build() {
    port_ = new QSpinBox(this);
    port_->setRange(1, 65535);
    port_->setMaximumWidth(fieldWidth / 3);
    form_.addLabelled(trKey("phones_port"), port_);
    // addFileRow() returns the field and sets the button through its second argument, so
    // chooseCert_ and chooseKey_ are null before these two calls.
    cert_ = addFileRow(trKey("phones_cert_file"), chooseCert_);
    key_ = addFileRow(trKey("phones_key_file"), chooseKey_);
    declared_.build(form_, this, PhoneSettings::keys());
    form_.finishFields(3);

    QVBoxLayout* column = form_.column();
    addressTitle_ = form_.addText("SecondaryText", trKey("phones_address"));
    address_ = new QLabel(this);
    // Lets the address be selected and copied by mouse or keyboard.
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    address_->setWordWrap(true);
    address_->setMaximumWidth(fieldWidth);
    column->addWidget(address_);
    qr_ = new QLabel(this);
    column->addWidget(qr_);
    plainNote_ = form_.addText("SecondaryText", trKey("phones_plain_note"));
    plainNote_->setMaximumWidth(fieldWidth + 120);
    signOut_ = new QPushButton(this);
    column->addWidget(signOut_, 0, Qt::AlignLeft);
    phonesTitle_ = form_.addText("SecondaryText", trKey("phones_connected"));
    phoneRows_ = new QStringListModel(this);
    phoneList_ = new QListView(this);
    phoneList_->setModel(phoneRows_);
    // QStringListModel marks its rows as editable; without this a double click would open an
    // editor on a phone's row.
    phoneList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    phoneList_->setMaximumWidth(fieldWidth);
    phoneList_->setMaximumHeight(140);
    column->addWidget(phoneList_);
}

// Each phone by its address, with who uses it, and since when it sleeps when it no longer
// confirms what it is sent: the owner sees whose phone is which, and which would miss a call.
void PhoneSection::showPhones() {
    QStringList rows;
    for (const PhoneEntry& phone : phones_.phoneList()) {
        QString row = phone.address + QStringLiteral(" · ") +
                      (phone.person.isEmpty() ? translator_.text(QStringLiteral("phones_no_person"))
                                              : phone.person);
        // Milliseconds since the epoch; zero or less means the phone is not asleep. The row shows
        // local hour and minute only.
        if (phone.asleepSince > 0)
            row += QStringLiteral(" · ") +
                   translator_.text(
                       QStringLiteral("phones_asleep_since"),
                       {{QStringLiteral("time"), QDateTime::fromMSecsSinceEpoch(phone.asleepSince)
                                                     .toString(QStringLiteral("HH:mm"))}});
        rows << row;
    }
    // Replaces all rows through a model reset, so a selection in the list does not outlast a
    // refresh.
    phoneRows_->setStringList(rows);
}

QLineEdit* PhoneSection::addFileRow(const char* labelKey, QPushButton*& choose) {
    QLineEdit* field = form_.addField(labelKey);
    choose = new QPushButton(this);
    // The last row is the one addField() has just made: with four rows that is index 3. The button
    // has to be placed before another row is added.
    form_.grid()->addWidget(choose, form_.grid()->rowCount() - 1, 2);
    return field;
}

// Each value written here is read back by fromFields(); a new field has to be added to both.
void PhoneSection::showSettings(const PhoneSettings& settings) {
    form_.enabled()->setChecked(settings.enabled);
    port_->setValue(settings.port);
    cert_->setText(settings.certFile);
    key_->setText(settings.keyFile);
    declared_.show(settings);
}

PhoneSettings PhoneSection::fromFields() const {
    // Starts from the settings in force, so members without a field keep their values when the
    // rest is applied.
    PhoneSettings settings = phones_.settings();
    settings.enabled = form_.enabled()->isChecked();
    settings.port = port_->value();
    settings.certFile = cert_->text().trimmed();
    settings.keyFile = key_->text().trimmed();
    declared_.read(settings);
    return settings;
}

void PhoneSection::apply() {
    // Drops the message of an earlier sign-out, which would otherwise show again after settings
    // are accepted.
    doneKey_ = nullptr;
    problemKey_ = phones_.apply(fromFields()).value_or(nullptr);
    // The settings compared against may have changed with apply(), so the pending state is worked
    // out anew.
    form_.recheck();
    retranslate();
}

// Every phone of the venue loses its calls until it is paired again: asked first, and "No"
// holds the focus so that a stray Enter signs nobody out.
void PhoneSection::askSignOut() {
    // Nothing is signed out when this method returns; signOut() runs from the callback of "yes".
    auto* dialog =
        new ConfirmDialog(window(), translator_.text(QStringLiteral("phones_sign_out")),
                          translator_.text(QStringLiteral("phones_sign_out_question")),
                          {{translator_.text(QStringLiteral("yes")), true, [this] { signOut(); }},
                           {translator_.text(QStringLiteral("no")), false, {}, true}});
    dialog->open();
}

// Sets both keys from the one result, so a message left by an earlier apply() cannot hide the new
// one. retranslate() ends in showState(), which asks for the pairing address again and redraws the
// code from it.
void PhoneSection::signOut() {
    const Status done = phones_.signOutAll();
    problemKey_ = done.ok() ? nullptr : trKey("phones_problem_file");
    doneKey_ = done.ok() ? trKey("phones_signed_out") : nullptr;
    retranslate();
}

// Without a chosen file the field keeps its text. A chosen path is only put into the field and
// waits for apply() like typed text.
void PhoneSection::choose(QLineEdit* field, const char* titleKey) {
    if (const std::optional<QString> file =
            dialogs_.chooseFile(translator_.text(QLatin1String(titleKey))))
        field->setText(*file);
}

// Reads everything from phones_ rather than from the subscribers' arguments, so any of them, and
// retranslate(), can call it at any time.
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
    form_.showStatus(text, look);
    // Asked for only while listening; otherwise the empty text and null pixmap replace the old
    // address and code, and the widgets are hidden below.
    const QString address = on ? phones_.pairingAddress() : QString();
    address_->setText(address);
    qr_->setPixmap(on ? qrPixmap(address, 5) : QPixmap());
    for (QWidget* shown : std::initializer_list<QWidget*>{addressTitle_, address_, qr_, signOut_,
                                                          phonesTitle_, phoneList_})
        shown->setVisible(on);
    phoneList_->setAccessibleName(translator_.text(QStringLiteral("phones_connected")));
    // The rows hold translated words, so they are rebuilt here for a change of language as well.
    showPhones();
    // Goes by the applied settings, not the fields: choosing a certificate does not remove the
    // note until it is applied.
    plainNote_->setVisible(on && !phones_.settings().tls());
}

void PhoneSection::retranslate() {
    form_.retranslate();
    form_.enabled()->setAccessibleName(translator_.text(QStringLiteral("phones_switch")));
    chooseCert_->setText(translator_.text(QStringLiteral("phones_choose_cert")));
    chooseKey_->setText(translator_.text(QStringLiteral("phones_choose_key")));
    form_.apply()->setText(translator_.text(QStringLiteral("phones_apply")));
    signOut_->setText(translator_.text(QStringLiteral("phones_sign_out")));
    qr_->setAccessibleName(translator_.text(QStringLiteral("phones_qr")));
    // A problem comes before a success message; with neither key set the line is emptied.
    const char* shownKey = problemKey_ ? problemKey_ : doneKey_;
    form_.problem()->setText(shownKey ? translator_.text(QLatin1String(shownKey)) : QString());
    showState();
}

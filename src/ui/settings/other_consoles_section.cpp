// SPDX-License-Identifier: MIT
#include "ui/settings/other_consoles_section.h"

#include "core/file_dialogs.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/widgets/link_state_text.h"
#include "ui/widgets/toggle_switch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Moves the venue link's settings into form fields and hands them back to the link only in
// apply(). showSettings() and fromFields() are a pair: what one writes, the other must read back
// equal, because the form compares fromFields() with the link's settings to find pending changes.
// A refusal is kept as a translation key, so retranslate() can write it again in another language.
// The link's status comes in by subscription and is drawn by showStatus().
constexpr int fieldWidth = SectionForm::fieldWidth;

// A state not named here gets the quiet look, so a new kind of failure needs its own case to
// appear as bad.
const char* statusLook(BrokerStatus::State state) {
    switch (state) {
    case BrokerStatus::State::Connected:
        return "good";
    case BrokerStatus::State::Refused:
    case BrokerStatus::State::Unreachable:
        return "bad";
    default:
        return "quiet";
    }
}

} // namespace

// build() goes first, as the field pointers are null until then. showSettings() must run before
// the TLS box is connected: stored settings with TLS on and the plain port would otherwise have
// their port changed while loading.
OtherConsolesSection::OtherConsolesSection(Translator& translator, VenueLink& venue,
                                           FileDialogs& dialogs, QWidget* parent)
    : PeerSection(parent)
    , translator_(translator)
    , venue_(venue)
    , dialogs_(dialogs)
    , form_(*this, translator, trKey("other_consoles"), trKey("other_consoles_explanation")) {
    build();
    showSettings(venue_.settings());
    form_.watchChanges([this] { return fromFields() != venue_.settings(); });
    connect(form_.apply(), &QPushButton::clicked, this, &OtherConsolesSection::apply);
    connect(chooseCa_, &QPushButton::clicked, this, &OtherConsolesSection::chooseCaFile);
    // The box has already changed here, so the port is compared with the default of the mode just
    // left: ticking turns plainPort into tlsPort, and a port that is not plainPort stays.
    connect(tls_, &QCheckBox::toggled, this, [this](bool on) {
        // The usual port of each, unless another was chosen.
        if (port_->value() == (on ? VenueSettings::plainPort : VenueSettings::tlsPort))
            port_->setValue(on ? VenueSettings::tlsPort : VenueSettings::plainPort);
    });
    statusSubscription_ =
        venue_.status.subscribe([this](const BrokerStatus& status) { showStatus(status); });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

void OtherConsolesSection::build() {
    host_ = form_.addField(trKey("broker_host"));
    port_ = new QSpinBox(this);
    port_->setRange(1, 65535);
    port_->setMaximumWidth(fieldWidth / 3);
    form_.addLabelled(trKey("broker_port"), port_);
    user_ = form_.addField(trKey("broker_user"));
    password_ = form_.addField(trKey("broker_password"));
    password_->setEchoMode(QLineEdit::Password);
    QGridLayout* grid = form_.grid();
    tls_ = new QCheckBox(this);
    // rowCount() is one past the last row, so the box opens a new row in the fields' column.
    grid->addWidget(tls_, grid->rowCount(), 1);
    ca_ = form_.addField(trKey("broker_ca_file"));
    chooseCa_ = new QPushButton(this);
    grid->addWidget(chooseCa_, grid->rowCount(), 1, Qt::AlignLeft);
    venueName_ = form_.addField(trKey("venue_name"));
    consoleName_ = form_.addField(trKey("console_name"));
    declared_.build(form_, this, VenueSettings::keys());
    form_.finishFields(2);
    commandLineNote_ = form_.addText("SecondaryText", trKey("broker_from_command_line"));
}

void OtherConsolesSection::showSettings(const VenueSettings& settings) {
    form_.enabled()->setChecked(settings.enabled);
    host_->setText(settings.host);
    port_->setValue(settings.port);
    user_->setText(settings.user);
    // Left empty rather than filled; fromFields() reads that as the stored password, so freshly
    // loaded settings do not count as changed.
    password_->clear();
    tls_->setChecked(settings.tls);
    ca_->setText(settings.caFile);
    venueName_->setText(settings.venue);
    consoleName_->setText(settings.consoleName);
    declared_.show(settings);
    // Settings of this run's command line are not the operator's to change here.
    const bool fixed = venue_.fromCommandLine();
    // A control that build() places itself must be listed here to be locked; those made from
    // declarations are covered by declared_.
    for (QWidget* control :
         std::initializer_list<QWidget*>{form_.enabled(), host_, port_, user_, password_, tls_, ca_,
                                         chooseCa_, venueName_, consoleName_, form_.apply()})
        control->setEnabled(!fixed);
    declared_.setEnabled(!fixed);
    commandLineNote_->setVisible(fixed);
}

// Starts from default settings, so a member neither set here nor read by declared_ has its default
// value in the result.
VenueSettings OtherConsolesSection::fromFields() const {
    VenueSettings settings;
    settings.enabled = form_.enabled()->isChecked();
    settings.host = host_->text().trimmed();
    settings.port = port_->value();
    settings.user = user_->text().trimmed();
    // Emptying the field therefore cannot remove a stored password. Unlike the other texts it is
    // not trimmed, so spaces at either end count.
    settings.password =
        password_->text().isEmpty() ? venue_.settings().password : password_->text();
    settings.tls = tls_->isChecked();
    settings.caFile = ca_->text().trimmed();
    settings.venue = venueName_->text().trimmed();
    settings.consoleName = consoleName_->text().trimmed();
    declared_.read(settings);
    return settings;
}

void OtherConsolesSection::apply() {
    // No value means the link accepted the settings, and the null key clears an earlier problem.
    // After a refusal the typed password stays in the field for another try.
    problemKey_ = venue_.apply(fromFields()).value_or(nullptr);
    if (!problemKey_)
        password_->clear();
    // Compared again only after the password is cleared, since a typed password takes part in the
    // comparison.
    form_.recheck();
    retranslate();
}

void OtherConsolesSection::chooseCaFile() {
    if (const std::optional<QString> file =
            dialogs_.chooseFile(translator_.text(QStringLiteral("broker_ca_file"))))
        ca_->setText(*file);
}

void OtherConsolesSection::showStatus(const BrokerStatus& status) {
    // The monitoring screen's words; a broker out of reach adds what the library said of it.
    QString text = venueLinkLine(translator_, status).text;
    // A detail of "timed out" adds " (timed out)"; an empty one adds no brackets.
    if (status.state == BrokerStatus::State::Unreachable && !status.detail.isEmpty())
        text += QStringLiteral(" (") + status.detail + QLatin1Char(')');
    form_.showStatus(text, statusLook(status.state));
}

void OtherConsolesSection::retranslate() {
    form_.retranslate();
    form_.enabled()->setAccessibleName(translator_.text(QStringLiteral("other_consoles_share")));
    tls_->setText(translator_.text(QStringLiteral("broker_tls")));
    chooseCa_->setText(translator_.text(QStringLiteral("broker_choose_ca")));
    form_.apply()->setText(translator_.text(QStringLiteral("broker_apply")));
    // Seen only while the field is empty, it tells that a password is stored without showing it.
    // apply() comes through here too, so a first password brings the hint up at once.
    password_->setPlaceholderText(venue_.settings().password.isEmpty()
                                      ? QString()
                                      : translator_.text(QStringLiteral("broker_password_kept")));
    form_.problem()->setText(problemKey_ ? translator_.text(QLatin1String(problemKey_))
                                         : QString());
    showStatus(venue_.status());
}

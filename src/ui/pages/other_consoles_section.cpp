// SPDX-License-Identifier: MIT
#include "ui/pages/other_consoles_section.h"

#include "core/file_dialogs.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/toggle_switch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Shows the settings of the link to the venue's other consoles as a form and hands the edited
// values back to VenueLink. The constructor builds the widgets, fills them from the link's
// settings, connects the signals and ends with retranslate(), which gives the widgets their texts.
// Edits stay in the fields until apply() collects them through fromFields(); the link answers with
// the key of a problem, or with nothing. Status news reaches showStatus() by subscription, and a
// change of language runs retranslate() again, which redraws the status and the problem as well.
constexpr int fieldWidth = 420;

// Picks the text key for a link state. A state without a case of its own would leave the switch
// and read as unreachable.
const char* statusKey(BrokerStatus::State state) {
    switch (state) {
    case BrokerStatus::State::Off:
        return trKey("broker_off");
    case BrokerStatus::State::Connecting:
        return trKey("broker_connecting");
    case BrokerStatus::State::Connected:
        return trKey("broker_connected");
    case BrokerStatus::State::Refused:
        return trKey("broker_refused");
    case BrokerStatus::State::Unreachable:
        break;
    }
    return trKey("broker_unreachable");
}

// The value for the status label's "look" property. Off and Connecting share "quiet": neither is a
// success or a failure.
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

OtherConsolesSection::OtherConsolesSection(Translator& translator, VenueLink& venue,
                                           FileDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , venue_(venue)
    , dialogs_(dialogs) {
    // The order matters: showSettings() writes to widgets that build() creates, and it runs before
    // the TLS box is connected, so loading a saved TLS choice cannot change the saved port.
    build();
    showSettings(venue_.settings());
    connect(apply_, &QPushButton::clicked, this, &OtherConsolesSection::apply);
    connect(chooseCa_, &QPushButton::clicked, this, &OtherConsolesSection::chooseCaFile);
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Adds a wrapping label to the column and notes it in labels_ with its key; the label stays
    // blank until retranslate() looks the key up.
    const auto text = [&](const char* objectName, const char* key) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(objectName));
        label->setWordWrap(true);
        column->addWidget(label);
        labels_.emplace_back(label, key);
        return label;
    };
    text("SectionTitle", trKey("other_consoles"));
    text("SecondaryText", trKey("other_consoles_explanation"));
    enabled_ = new ToggleSwitch(this);
    column->addWidget(enabled_);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    host_ = addField(grid, trKey("broker_host"));
    port_ = new QSpinBox(this);
    port_->setRange(1, 65535);
    port_->setMaximumWidth(fieldWidth / 3);
    auto* portLabel = new QLabel(this);
    labels_.emplace_back(portLabel, trKey("broker_port"));
    portLabel->setBuddy(port_);
    grid->addWidget(portLabel, grid->rowCount(), 0);
    // Placing the label has just added a row, so rowCount() - 1 is the label's own row; plain
    // rowCount() would put the port one row below its label.
    grid->addWidget(port_, grid->rowCount() - 1, 1);
    user_ = addField(grid, trKey("broker_user"));
    password_ = addField(grid, trKey("broker_password"));
    password_->setEchoMode(QLineEdit::Password);
    tls_ = new QCheckBox(this);
    grid->addWidget(tls_, grid->rowCount(), 1);
    ca_ = addField(grid, trKey("broker_ca_file"));
    chooseCa_ = new QPushButton(this);
    grid->addWidget(chooseCa_, grid->rowCount(), 1, Qt::AlignLeft);
    venueName_ = addField(grid, trKey("venue_name"));
    consoleName_ = addField(grid, trKey("console_name"));
    grid->setColumnStretch(2, 1); // the labels and fields keep to the left, as the lists do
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
    commandLineNote_ = text("SecondaryText", trKey("broker_from_command_line"));
}

// Appends a labelled line edit as the grid's new last row. The field may be 280 to 420 pixels wide
// (fieldWidth * 2 / 3 up to fieldWidth).
QLineEdit* OtherConsolesSection::addField(QGridLayout* grid, const char* labelKey) {
    auto* label = new QLabel(this);
    auto* field = new QLineEdit(this);
    field->setMinimumWidth(fieldWidth * 2 / 3);
    field->setMaximumWidth(fieldWidth);
    label->setBuddy(field);
    labels_.emplace_back(label, labelKey);
    // Read once, before either widget is placed: the count grows with the first addWidget(), and
    // both must share the row.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

void OtherConsolesSection::showSettings(const VenueSettings& settings) {
    enabled_->setChecked(settings.enabled);
    host_->setText(settings.host);
    port_->setValue(settings.port);
    user_->setText(settings.user);
    // The form never displays the password in use; retranslate() sets a placeholder that tells
    // whether there is one.
    password_->clear();
    tls_->setChecked(settings.tls);
    ca_->setText(settings.caFile);
    venueName_->setText(settings.venue);
    consoleName_->setText(settings.consoleName);
    // Settings of this run's command line are not the operator's to change here.
    const bool fixed = venue_.fromCommandLine();
    // Apply is locked together with the fields, and the note that explains this is visible in just
    // that case.
    for (QWidget* control :
         std::initializer_list<QWidget*>{enabled_, host_, port_, user_, password_, tls_, ca_,
                                         chooseCa_, venueName_, consoleName_, apply_})
        control->setEnabled(!fixed);
    commandLineNote_->setVisible(fixed);
}

// Reads the form into a fresh VenueSettings. Spaces around the texts are dropped, but the password
// is taken exactly as typed, since a space can be part of it.
VenueSettings OtherConsolesSection::fromFields() const {
    VenueSettings settings;
    settings.enabled = enabled_->isChecked();
    settings.host = host_->text().trimmed();
    settings.port = port_->value();
    settings.user = user_->text().trimmed();
    // An empty field stands for the password the link already has, because showSettings() leaves
    // the field blank; without this, changing only the port would wipe the password.
    settings.password =
        password_->text().isEmpty() ? venue_.settings().password : password_->text();
    settings.tls = tls_->isChecked();
    settings.caFile = ca_->text().trimmed();
    settings.venue = venueName_->text().trimmed();
    settings.consoleName = consoleName_->text().trimmed();
    return settings;
}

void OtherConsolesSection::apply() {
    // The link returns a problem's text key or an empty optional; nullptr then means that there is
    // nothing to report.
    problemKey_ = venue_.apply(fromFields()).value_or(nullptr);
    // After a problem the typed password stays, so another field can be corrected and Apply
    // pressed again without retyping it.
    if (!problemKey_)
        password_->clear();
    // Shows the new problem or clears the old one, and updates the password placeholder, which
    // depends on the link's settings.
    retranslate();
}

void OtherConsolesSection::chooseCaFile() {
    // When the dialog returns no file, the field keeps its text. A chosen file only fills the
    // field and still waits for Apply.
    if (const std::optional<QString> file =
            dialogs_.chooseFile(translator_.text(QStringLiteral("broker_ca_file"))))
        ca_->setText(*file);
}

void OtherConsolesSection::showStatus(const BrokerStatus& status) {
    QString text = translator_.text(QLatin1String(statusKey(status.state)));
    if (!status.detail.isEmpty())
        text += QStringLiteral(" (") + status.detail + QLatin1Char(')');
    status_->setText(text);
    status_->setProperty("look", QLatin1String(statusLook(status.state)));
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; without unpolish
    // and polish the label would keep the look of its previous state.
    status_->style()->unpolish(status_);
    status_->style()->polish(status_);
}

void OtherConsolesSection::retranslate() {
    for (const auto& [label, key] : labels_)
        label->setText(translator_.text(QLatin1String(key)));
    enabled_->setAccessibleName(translator_.text(QStringLiteral("other_consoles_share")));
    tls_->setText(translator_.text(QStringLiteral("broker_tls")));
    chooseCa_->setText(translator_.text(QStringLiteral("broker_choose_ca")));
    apply_->setText(translator_.text(QStringLiteral("broker_apply")));
    password_->setPlaceholderText(venue_.settings().password.isEmpty()
                                      ? QString()
                                      : translator_.text(QStringLiteral("broker_password_kept")));
    // The member holds a key, not finished text, so a problem already on screen changes language
    // with the rest.
    problem_->setText(problemKey_ ? translator_.text(QLatin1String(problemKey_)) : QString());
    // The status line is put together from a translated text and a detail, so it is not among
    // labels_ and has to be redrawn here.
    showStatus(venue_.status());
}

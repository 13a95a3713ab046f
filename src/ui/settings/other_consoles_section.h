// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/settings/declared_fields.h"
#include "ui/settings/peer_section.h"
#include "ui/settings/section_form.h"
#include "venue/venue_link.h"

class FileDialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ToggleSwitch;
class Translator;

/**
 * OtherConsolesSection: the settings page's section for the venue's other consoles: the
 * switch, the broker's address, user and password, TLS with its CA file, the venue's and this
 * console's names, and a status line that follows the link. Nothing takes effect before Apply,
 * which stores the settings beside the database (not in it) and reconnects; until then the
 * section says that its changes are not applied. Settings that cannot be used are refused with
 * the reason beside the button. A password left empty keeps
 * the stored one; the field never shows it. When the command line set the link for this run,
 * the section shows those settings and cannot change them.
 */
class OtherConsolesSection : public PeerSection {
    Q_OBJECT
public:
    OtherConsolesSection(Translator& translator, VenueLink& venue, FileDialogs& dialogs,
                         QWidget* parent = nullptr);

    ToggleSwitch* enabledSwitch() const { return form_.enabled(); }
    QLineEdit* hostField() const { return host_; }
    QSpinBox* portField() const { return port_; }
    QLineEdit* userField() const { return user_; }
    QLineEdit* passwordField() const { return password_; }
    QCheckBox* tlsBox() const { return tls_; }
    QLineEdit* caField() const { return ca_; }
    QLineEdit* venueField() const { return venueName_; }
    QLineEdit* consoleField() const { return consoleName_; }
    QPushButton* applyButton() const { return form_.apply(); }
    QLabel* statusLine() const { return form_.status(); }
    QLabel* problemText() const { return form_.problem(); }
    QLabel* pendingText() const { return form_.pending(); }
    bool hasUnappliedChanges() const override { return form_.hasUnappliedChanges(); }
    QString title() const override { return form_.title(); }

private:
    void build();
    void showSettings(const VenueSettings& settings);
    VenueSettings fromFields() const;
    void apply();
    void chooseCaFile();
    void showStatus(const BrokerStatus& status);
    void retranslate();

    Translator& translator_;
    VenueLink& venue_;
    FileDialogs& dialogs_;
    SectionForm form_;
    DeclaredFields<VenueSettings> declared_;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* tls_ = nullptr;
    QLineEdit* ca_ = nullptr;
    QPushButton* chooseCa_ = nullptr;
    QLineEdit* venueName_ = nullptr;
    QLineEdit* consoleName_ = nullptr;
    QLabel* commandLineNote_ = nullptr;
    const char* problemKey_ = nullptr;
    Subscription statusSubscription_;
    Subscription localeSubscription_;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "phone/phone_view.h"
#include "ui/settings/declared_fields.h"
#include "ui/settings/peer_section.h"
#include "ui/settings/section_form.h"

class FileDialogs;
class QLabel;
class QListView;
class QStringListModel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ToggleSwitch;
class Translator;

/**
 * PhoneSection: the settings page's section for the staff's phones: the switch, the port, an
 * optional TLS certificate and key, Apply, the state of the server, and while it is on the
 * address a phone opens, as text and as a QR code, and "Sign out all phones". Nothing takes
 * effect before Apply, which stores the settings beside the database (not in it); until then
 * the section says that its changes are not applied.
 */
class PhoneSection : public PeerSection {
    Q_OBJECT
public:
    PhoneSection(Translator& translator, PhoneView& phones, FileDialogs& dialogs,
                 QWidget* parent = nullptr);

    ToggleSwitch* enabledSwitch() const { return form_.enabled(); }
    QSpinBox* portField() const { return port_; }
    QLineEdit* certField() const { return cert_; }
    QLineEdit* keyField() const { return key_; }
    QPushButton* applyButton() const { return form_.apply(); }
    QPushButton* signOutButton() const { return signOut_; }
    QLabel* addressText() const { return address_; }
    QLabel* qrImage() const { return qr_; }
    /** The connected phones, each with the person signed in on it. */
    QListView* phoneList() const { return phoneList_; }
    QLabel* statusLine() const { return form_.status(); }
    QLabel* problemText() const { return form_.problem(); }
    QLabel* pendingText() const { return form_.pending(); }
    bool hasUnappliedChanges() const override { return form_.hasUnappliedChanges(); }
    QString title() const override { return form_.title(); }

private:
    void build();
    QLineEdit* addFileRow(const char* labelKey, QPushButton*& choose);
    void showSettings(const PhoneSettings& settings);
    PhoneSettings fromFields() const;
    void apply();
    void askSignOut();
    void signOut();
    void choose(QLineEdit* field, const char* titleKey);
    void showState();
    void showPhones();
    void retranslate();

    Translator& translator_;
    PhoneView& phones_;
    FileDialogs& dialogs_;
    SectionForm form_;
    DeclaredFields<PhoneSettings> declared_;
    QSpinBox* port_ = nullptr;
    QLineEdit* cert_ = nullptr;
    QPushButton* chooseCert_ = nullptr;
    QLineEdit* key_ = nullptr;
    QPushButton* chooseKey_ = nullptr;
    QLabel* addressTitle_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* qr_ = nullptr;
    QLabel* plainNote_ = nullptr;
    QPushButton* signOut_ = nullptr;
    QLabel* phonesTitle_ = nullptr;
    QListView* phoneList_ = nullptr;
    QStringListModel* phoneRows_ = nullptr;
    const char* problemKey_ = nullptr;
    const char* doneKey_ = nullptr;
    Subscription statusSubscription_;
    Subscription pagesSubscription_;
    Subscription phoneListSubscription_;
    Subscription localeSubscription_;
};

/** The QR code of `text`, `module` pixels a module, with the quiet zone around it. */
class QPixmap qrPixmap(const QString& text, int module);

// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "phone/phone_view.h"

#include <QWidget>

#include <vector>

class FileDialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ToggleSwitch;
class Translator;

/**
 * PhoneSection: the settings page's section for the staff's phones: the switch, the port, an
 * optional TLS certificate and key, Apply, the state of the server, and while it is on the
 * address a phone opens, as text and as a QR code, and "Sign out all phones". Nothing takes
 * effect before Apply, which stores the settings beside the database (not in it).
 */
class PhoneSection : public QWidget {
    Q_OBJECT
public:
    PhoneSection(Translator& translator, PhoneView& phones, FileDialogs& dialogs,
                 QWidget* parent = nullptr);

    ToggleSwitch* enabledSwitch() const { return enabled_; }
    QSpinBox* portField() const { return port_; }
    QLineEdit* certField() const { return cert_; }
    QLineEdit* keyField() const { return key_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* signOutButton() const { return signOut_; }
    QLabel* addressText() const { return address_; }
    QLabel* qrImage() const { return qr_; }
    QLabel* statusLine() const { return status_; }
    QLabel* problemText() const { return problem_; }

private:
    void build();
    QLineEdit* addFileRow(class QGridLayout* grid, const char* labelKey, QPushButton*& choose);
    void showSettings(const PhoneSettings& settings);
    void apply();
    void signOut();
    void choose(QLineEdit* field, const char* titleKey);
    void showState();
    void retranslate();

    Translator& translator_;
    PhoneView& phones_;
    FileDialogs& dialogs_;
    std::vector<std::pair<QLabel*, const char*>> labels_;
    ToggleSwitch* enabled_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* cert_ = nullptr;
    QPushButton* chooseCert_ = nullptr;
    QLineEdit* key_ = nullptr;
    QPushButton* chooseKey_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* addressTitle_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* qr_ = nullptr;
    QLabel* plainNote_ = nullptr;
    QPushButton* signOut_ = nullptr;
    const char* problemKey_ = nullptr;
    const char* doneKey_ = nullptr;
    Subscription statusSubscription_;
    Subscription pagesSubscription_;
    Subscription localeSubscription_;
};

/** The QR code of `text`, `module` pixels a module, with the quiet zone around it. */
class QPixmap qrPixmap(const QString& text, int module);

// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "core/banner.h"
#include "core/observable.h"
#include "core/result.h"
#include "receiver/receiver_device.h"
#include "ui/page/leave_guard.h"
#include "ui/settings/settings_choices.h"

#include <QWidget>

#include <functional>
#include <vector>

class BackupController;
class CallController;
class LabelledComboBox;
class PeerSection;
class PortManagerController;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingsController;
class ToggleSwitch;
class Translator;

/**
 * SettingsPage: the receiver link, the three times, the alert sound, the language, the
 * network sections where they exist, and the database's export and import. It keeps no state
 * of its own: every control shows what SettingsController and PortManagerController hold and
 * follows them live. A choice takes effect and is stored at once, as a desktop's preferences
 * are: there is no Save. The network sections restart a server or a link, so they keep their
 * Apply; while one holds changes not applied the window asks before the page is left.
 */
class SettingsPage : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    explicit SettingsPage(const PageContext& context, QWidget* parent = nullptr);
    ~SettingsPage() override;

    QStringList unappliedChanges() const override;

    QString getGecikmeLabel(const QString& value) const;
    QString getHatirlatmaLabel(const QString& value) const;
    QString getOtomatikLabel(const QString& value) const;
    QString getSoundLabel(const QString& value) const;

    ToggleSwitch* bluetoothSwitch() const { return bluetooth_; }
    LabelledComboBox* portList() const { return portList_; }
    QLabel* portStatus() const { return portStatus_; }
    QLabel* portHint() const { return portHint_; }
    QComboBox* delayList() const { return builtList("geciken"); }
    QComboBox* reminderList() const { return builtList("hatirlatma"); }
    QComboBox* autoCompletionList() const { return builtList("otomatik"); }
    QComboBox* soundList() const { return builtList("sound"); }
    /** The list the page built for the declared setting of `column`; none when there is none. */
    QComboBox* builtList(const char* column) const;
    /** The switch the page built for the declared on/off setting of `column`. */
    ToggleSwitch* builtSwitch(const char* column) const;
    QComboBox* languageList() const { return languageList_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* importButton() const { return importButton_; }
    /** The network peers' sections, in the graph's order. */
    const std::vector<PeerSection*>& peerSections() const { return peerSections_; }
    QLabel* lastBackupLabel() const { return lastBackup_; }
    QPushButton* openBackupsButton() const { return openBackupsButton_; }

private:
    QWidget* buildColumn();
    /** A section's title; the section's control names it as its buddy (its label for screen
     * readers). */
    QLabel* addTitle(QVBoxLayout* column, const char* key);
    void addExplanation(QVBoxLayout* column, const char* key);
    /** A section of a titled list whose items carry `values` (their texts come with the
     *  language). */
    QComboBox* addChoiceSection(QVBoxLayout* column, const char* titleKey,
                                const std::vector<QString>& values);
    /** The sections of the declared settings the page builds (settings_page_declared.cpp). */
    void buildDeclaredSections(QVBoxLayout* column);
    void showDeclared();
    void retranslateDeclared();
    void buildPeerSections(QVBoxLayout* column);
    QWidget* buildDatabaseButtons();
    QWidget* buildBackupRow();
    void connectControls();
    void followObservables();

    /** Tells when a choice could not be stored (it stays in effect for this run). */
    void showStored(const Status& stored);

    void retranslate();
    void retranslateItems();
    void redraw();
    void showPorts();
    void showPortHint();
    void showPortStatus(bool connected);
    void showChoice(QComboBox* list, const QString& value);
    void showLastBackup();

    void exportDatabase();
    void importDatabase();
    void openBackupsFolder();

    const ConsoleServices& services_;
    Translator& translator_;
    PageRef page_;
    SettingsController& settings_;
    PortManagerController& portManager_;
    CallController& callController_;
    BackupController* backups_; // none where no backups are kept (tests of this page alone)

    QLabel* header_ = nullptr;
    std::vector<std::pair<QLabel*, const char*>> texts_; // titles and explanations by key
    ToggleSwitch* bluetooth_ = nullptr;
    LabelledComboBox* portList_ = nullptr;
    QLabel* portStatus_ = nullptr;
    QLabel* portHint_ = nullptr;
    /** A section built from its setting's declaration: a list or a switch. */
    struct BuiltSetting {
        const char* column = nullptr;
        QComboBox* list = nullptr;
        ToggleSwitch* toggle = nullptr;
        const char* titleKey = nullptr;
        std::function<QString()> shownValue;            // the value in effect, as item text
        std::function<QString(const QString&)> itemKey; // a list item's translation key
    };
    std::vector<BuiltSetting> built_;
    QComboBox* languageList_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    std::vector<PeerSection*> peerSections_;
    QLabel* lastBackup_ = nullptr;
    QPushButton* openBackupsButton_ = nullptr;

    std::vector<ReceiverDevice> shownPorts_; // the port list's items, rebuilt only on a change
    std::vector<Subscription> subscriptions_;
};

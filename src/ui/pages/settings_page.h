// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page_factory.h"

#include "core/banner.h"
#include "core/observable.h"
#include "receiver/device_model.h"
#include "ui/pages/settings_choices.h"

#include <QWidget>

#include <vector>

class BackupController;
class CallController;
class LabelledComboBox;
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
 * database's export and import, and the save button. It keeps no state of its own: every
 * control shows what SettingsController and PortManagerController hold and follows them live;
 * a change is written to them at once, and only Save stores the settings.
 */
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(const PageContext& context, QWidget* parent = nullptr);
    ~SettingsPage() override;

    QString getGecikmeLabel(const QString& value) const;
    QString getHatirlatmaLabel(const QString& value) const;
    QString getOtomatikLabel(const QString& value) const;
    QString getSoundLabel(const QString& value) const;

    ToggleSwitch* bluetoothSwitch() const { return bluetooth_; }
    LabelledComboBox* portList() const { return portList_; }
    QLabel* portStatus() const { return portStatus_; }
    QLabel* portHint() const { return portHint_; }
    LabelledComboBox* delayList() const { return delayList_; }
    LabelledComboBox* reminderList() const { return reminderList_; }
    LabelledComboBox* autoCompletionList() const { return autoList_; }
    LabelledComboBox* soundList() const { return soundList_; }
    QComboBox* languageList() const { return languageList_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* importButton() const { return importButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QLabel* lastBackupLabel() const { return lastBackup_; }
    QPushButton* openBackupsButton() const { return openBackupsButton_; }

private:
    QWidget* buildColumn();
    /** A section's title; the section's control names it as its buddy (its label for screen
     * readers). */
    QLabel* addTitle(QVBoxLayout* column, const char* key);
    void addExplanation(QVBoxLayout* column, const char* key);
    /** A section of a titled list of `choices`. */
    LabelledComboBox* addChoiceSection(QVBoxLayout* column, const char* titleKey,
                                       const std::vector<Choice>& choices);
    QWidget* buildDatabaseButtons();
    QWidget* buildBackupRow();
    void connectControls();
    void followObservables();

    void retranslate();
    void redraw();
    void showPorts();
    void showPortStatus(bool connected);
    void showChoice(LabelledComboBox* list, const QString& value, const QString& label);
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
    LabelledComboBox* delayList_ = nullptr;
    LabelledComboBox* reminderList_ = nullptr;
    LabelledComboBox* autoList_ = nullptr;
    LabelledComboBox* soundList_ = nullptr;
    QComboBox* languageList_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QLabel* lastBackup_ = nullptr;
    QPushButton* openBackupsButton_ = nullptr;

    std::vector<DeviceModel> shownPorts_; // the port list's items, rebuilt only on a change
    std::vector<Subscription> subscriptions_;
};

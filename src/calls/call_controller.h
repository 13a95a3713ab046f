// SPDX-License-Identifier: MIT
#pragma once

#include "calls/cagri.h"
#include "core/audio_player.h"
#include "core/banner.h"
#include "core/clock.h"
#include "core/controller.h"
#include "core/observable.h"
#include "storage/row.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class DatabaseHelper;
class SettingsController;
class Translator;

/**
 * CallController: the call engine. Owns the active calls, the history and the definition
 * lists, and turns every decoded key press into a new call, a renewal, a cancel or a bulk
 * cancel. Reads the time only through its Clock.
 */
class CallController : public Controller {
public:
    explicit CallController(const Translator& translator, const Clock& clock = Clock::system(),
                            std::unique_ptr<AudioPlayer> player = nullptr);
    ~CallController() override;

    void onInit() override;

    ObservableList<CagriPtr> callList;
    ObservableList<Row> buttonList;
    ObservableList<Row> bulkCancelButtonList;
    ObservableList<Row> bulkCancelLogs;
    // callHistory: see the engine's history model (paged, newest row id first)

    void loadCallList();
    void loadCallHistroy();
    void loadButtonList();
    void loadBulkCancelButtonList();
    void loadBulkCancelLogs();
    void deleteButton(qint64 id, PageRef page);
    void deleteBulkCancelButton(qint64 id, PageRef page);
    void playSound();

    void closeCall(const QString& butonkodu, const QString& tus);
    void cancelCalls(const QString& code);
    void triggerBulkCancel(const QString& code, const QString& name);
    void checkAndCloseExpiredCalls();
    void addCallFromPort(const QVariantMap& signal);

    const Clock& clock() const { return clock_; }
};

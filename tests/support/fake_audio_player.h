// SPDX-License-Identifier: MIT
#pragma once

#include "core/audio_player.h"

#include <QStringList>

#include <memory>

/**
 * FakeAudioPlayer: records the asset paths it is asked to play. The log is shared, so a test
 * keeps a handle on it after handing the player to a controller.
 */
class FakeAudioPlayer : public AudioPlayer {
public:
    explicit FakeAudioPlayer(std::shared_ptr<QStringList> log)
        : log_(std::move(log)) {}
    void play(const QString& assetPath) override { log_->append(assetPath); }

    /** A player and the log of what it played. */
    static std::unique_ptr<AudioPlayer> recordingInto(const std::shared_ptr<QStringList>& log) {
        return std::make_unique<FakeAudioPlayer>(log);
    }

private:
    std::shared_ptr<QStringList> log_;
};

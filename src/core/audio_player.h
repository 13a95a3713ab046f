// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

/**
 * AudioPlayer: plays one of the sounds shipped under the assets folder, named by its path
 * inside that folder ("sounds/3.mp3"). A missing or unplayable file only fails the playing.
 */
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void play(const QString& assetPath) = 0;
};

/** The real player (Qt Multimedia); silent where the machine has no sound device. */
std::unique_ptr<AudioPlayer> makeAudioPlayer();

/**
 * Plays the alert sound sounds/<number>.mp3 on `player`, for the call engine and the settings
 * page's preview alike. The number may come from a settings row made elsewhere: one that is
 * not plain digits plays nothing and says so on the console, so it cannot lead the path out
 * of the sounds folder.
 */
void playAlertSound(AudioPlayer& player, const QString& number);

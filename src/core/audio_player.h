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

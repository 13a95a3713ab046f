// SPDX-License-Identifier: MIT
#include "core/audio_player.h"

#include "core/assets.h"
#include "core/console_log.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace {

/**
 * The Qt Multimedia player. Made on the first sound, not at start: most runs of the console
 * spend their first seconds without one. A new alert cuts off the one still playing.
 */
class MediaAudioPlayer : public AudioPlayer {
public:
    void play(const QString& relative) override {
        const QString path = assetPath(relative);
        if (!QFileInfo::exists(path)) {
            consolelog::line(QStringLiteral("Ses dosyası bulunamadı: ") + path);
            return;
        }
        ensurePlayer();
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(path));
        player_->play();
    }

private:
    void ensurePlayer() {
        if (player_)
            return;
        player_ = std::make_unique<QMediaPlayer>();
        output_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(output_.get());
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                         [](QMediaPlayer::Error, const QString& message) {
                             consolelog::line(QStringLiteral("Ses çalınamadı: ") + message);
                         });
    }

    // Declared before the player: the player lets go of its output when it is destroyed.
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace

std::unique_ptr<AudioPlayer> makeAudioPlayer() {
    return std::make_unique<MediaAudioPlayer>();
}

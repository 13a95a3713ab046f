// SPDX-License-Identifier: MIT
#include "core/audio_player.h"

#include "core/alert_stream.h"
#include "core/assets.h"
#include "core/console_log.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <map>
#include <utility>

namespace {

constexpr int quietCloseMs = 10000;

/** One sound file, decoded once into samples. */
struct DecodedSound {
    QAudioFormat format;
    QByteArray samples;
    bool ready = false;
    bool failed = false;
};

/**
 * Plays each sound from samples decoded once, through one audio sink fed by an AlertStream:
 * an alert at every press starts no media pipeline and no new stream, so nothing piles up per
 * play. The stream is closed after a quiet spell. A sound asked for before its decoding has
 * finished plays when it has. A new alert cuts off the one still playing. Made on the first
 * sound, not at start: most runs spend their first seconds without one.
 */
class DecodedAudioPlayer : public AudioPlayer {
public:
    DecodedAudioPlayer() {
        quiet_.setSingleShot(true);
        quiet_.setInterval(quietCloseMs);
        QObject::connect(&quiet_, &QTimer::timeout, [this] { closeWhenQuiet(); });
    }

    void play(const QString& relative) override {
        const QString path = assetPath(relative);
        if (!QFileInfo::exists(path)) {
            consolelog::line(QStringLiteral("Ses dosyası bulunamadı: ") + path);
            return;
        }
        DecodedSound& sound = sounds_[path];
        if (sound.ready)
            start(sound);
        else if (!sound.failed)
            decodeThenPlay(path, relative);
    }

private:
    void decodeThenPlay(const QString& path, const QString& relative) {
        waiting_ = relative;
        if (decoder_)
            return; // one decoding at a time; the last sound asked for plays after it
        decoding_ = path;
        decoder_ = std::make_unique<QAudioDecoder>();
        QAudioDecoder* decoder = decoder_.get();
        QObject::connect(decoder, &QAudioDecoder::bufferReady, decoder, [this, decoder] {
            const QAudioBuffer buffer = decoder->read();
            DecodedSound& sound = sounds_[decoding_];
            sound.format = buffer.format();
            sound.samples.append(buffer.constData<char>(), buffer.byteCount());
        });
        QObject::connect(decoder, &QAudioDecoder::finished, decoder, [this] { decoded(true); });
        QObject::connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), decoder,
                         [this, decoder](QAudioDecoder::Error) {
                             report(decoder->errorString());
                             decoded(false);
                         });
        decoder->setSource(QUrl::fromLocalFile(path));
        decoder->start();
    }

    void decoded(bool ok) {
        if (!decoder_)
            return; // a failure may be followed by the end of the stream
        DecodedSound& sound = sounds_[decoding_];
        sound.ready = ok && sound.format.isValid() && !sound.samples.isEmpty();
        sound.failed = !sound.ready;
        decoder_.release()->deleteLater(); // we are inside one of its signals
        if (const QString next = std::exchange(waiting_, QString()); !next.isEmpty())
            play(next);
    }

    void start(DecodedSound& sound) {
        if (!sink_ || sink_->format() != sound.format) {
            // Asked only when a sink is made: every question to the sound server leaves some
            // memory behind in Qt's PulseAudio backend.
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull())
                return; // no sound device: silence is all there is to play
            sink_.reset();
            sink_ = std::make_unique<QAudioSink>(device, sound.format);
        }
        source_.play(&sound.samples);
        if (sink_->state() == QAudio::StoppedState) {
            sink_->start(&source_);
            if (sink_->error() != QAudio::NoError)
                report(QStringLiteral("ses aygıtı açılamadı (%1)").arg(int(sink_->error())));
        }
        quiet_.start();
    }

    /** After a quiet spell the stream is closed; the next alert opens it again. */
    void closeWhenQuiet() {
        if (!sink_)
            return;
        if (source_.finished())
            sink_->stop();
        else
            quiet_.start(); // an alert longer than the quiet spell is still playing
    }

    /** A failure is written once, not at every press while it lasts. */
    void report(const QString& error) {
        if (error == lastError_)
            return;
        lastError_ = error;
        consolelog::line(QStringLiteral("Ses çalınamadı: ") + error);
    }

    std::map<QString, DecodedSound> sounds_; // nodes stay put: the source reads their samples
    std::unique_ptr<QAudioDecoder> decoder_;
    QString decoding_;
    QString waiting_; // the sound to play once decoded, as play() was given it
    AlertStream source_;
    std::unique_ptr<QAudioSink> sink_; // after the source: stopped before the source goes
    QTimer quiet_;
    QString lastError_;
};

} // namespace

std::unique_ptr<AudioPlayer> makeAudioPlayer() {
    return std::make_unique<DecodedAudioPlayer>();
}

void playAlertSound(AudioPlayer& player, const QString& number) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(number).hasMatch()) {
        consolelog::line(QStringLiteral("Geçersiz ses numarası: ") + number);
        return;
    }
    player.play(QStringLiteral("sounds/") + number + QStringLiteral(".mp3"));
}

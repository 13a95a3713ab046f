// SPDX-License-Identifier: MIT
#include "engine_fixture.h"

#include "fake_audio_player.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"

EngineFixture::EngineFixture() {
    // Ends the test at once, since banner titles are later read through this translator.
    if (!translator.load(QStringLiteral("en-US")))
        qFatal("the English translations did not load (is CALLCONSOLE_ASSETS set?)");
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::start() {
    ConsoleSeams seams;
    // The graph gets bare pointers to the clock and, below, the banners; both are declared before
    // graph_, so they are destroyed after it.
    seams.clock = &clock;
    seams.previewSound = FakeAudioPlayer::recordingInto(previewSounds);
    seams.alertSound = FakeAudioPlayer::recordingInto(sounds);
    seams.bleClients = bleClients;
    graph_ = std::make_unique<ConsoleGraph>(DatabaseHelper::instance(), std::move(seams));
    graph_->navigator.attach(&banners);
    // Shortcuts into the graph: null until start() has run, and valid only until stop() resets it.
    settings_ = &graph_->settings;
    engine_ = &graph_->calls;
}

void EngineFixture::addButton(const QString& code, const QString& name, const QString& a,
                              const QString& b, const QString& c, const QString& d) {
    db.peek(QStringLiteral("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, "
                           "button_d, butontip) VALUES (?, ?, ?, ?, ?, ?, '')"),
            {code, name, a, b, c, d});
}

void EngineFixture::addBulkCancelButton(const QString& code, const QString& name,
                                        const QString& tus) {
    db.peek(QStringLiteral(
                "INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) VALUES (?, ?, ?)"),
            {code, name, tus});
}

void EngineFixture::press(qint64 code, const QString& tus) {
    // Base 2 without leading zeros: code 5 with tus "01" gives codeBits "101" and a first field of
    // "101001", the middle 0 being the fixed separator.
    const QString codeBits = QString::number(code, 2);
    engine().addCallFromPort(DecodedSignal{codeBits + QLatin1Char('0') + tus, codeBits, code, tus});
}

QStringList EngineFixture::takeBannerTitles() {
    // Titles are taken before the clear, so a second call reports only newer banners.
    const QStringList titles = banners.titles(translator);
    banners.banners.clear();
    return titles;
}

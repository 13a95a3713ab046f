// SPDX-License-Identifier: MIT
#include "engine_fixture.h"

#include "core/registry.h"
#include "fake_audio_player.h"
#include "receiver/port_manager_controller.h"

EngineFixture::EngineFixture() {
    Registry::instance().clear();
    if (!translator.load(QStringLiteral("en-US")))
        qFatal("the English translations did not load (is CALLCONSOLE_ASSETS set?)");
}

EngineFixture::~EngineFixture() {
    Registry::instance().clear();
}

void EngineFixture::start() {
    Registry& registry = Registry::instance();
    registry.put(std::make_unique<PortManagerController>());
    settings_ = &registry.put(std::make_unique<SettingsController>(
        FakeAudioPlayer::recordingInto(previewSounds), nullptr, bleClients));
    settings_->navigatorKey.attach(&banners);
    engine_ = &registry.put(std::make_unique<CallController>(
        translator, clock, FakeAudioPlayer::recordingInto(sounds)));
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
    engine().addCallFromPort({{QStringLiteral("decimal"), QVariant::fromValue<qlonglong>(code)},
                              {QStringLiteral("tus"), tus}});
}

QStringList EngineFixture::takeBannerTitles() {
    const QStringList titles = banners.titles(translator);
    banners.banners.clear();
    return titles;
}

// SPDX-License-Identifier: MIT
#include "core/station_settings.h"
#include "support/translators.h"
#include "ui/settings/declared_fields.h"
#include "ui/settings/section_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

// A section's settings as a network section declares them: one of each kind with a label,
// and one the section places itself (no label).
struct Sample {
    QString host;
    int port = 0;
    bool tls = false;
    QString placedByHand;
    bool operator==(const Sample&) const = default;
};

const auto sampleKeys = std::tuple{
    StationKey{"host", &Sample::host, QString(), "broker_host"},
    StationKey{"port", &Sample::port, 0, "broker_port"},
    StationKey{"tls", &Sample::tls, false, "broker_tls"},
    StationKey{"placedByHand", &Sample::placedByHand, QString()},
};

} // namespace

class TestDeclaredFields : public QObject {
    Q_OBJECT

private slots:
    void labelledDeclarationsGetAFieldThatShowsAndReadsThem() {
        const auto translator = translatorFor("en-US");
        QWidget owner;
        SectionForm form(owner, *translator, "other_consoles", "other_consoles_explanation");
        DeclaredFields<Sample> fields;
        fields.build(form, &owner, sampleKeys);
        form.finishFields(2);
        form.retranslate();
        QCOMPARE(owner.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(owner.findChildren<QSpinBox*>().size(), 1);
        QCOMPARE(owner.findChildren<ToggleSwitch*>().size(), 2); // with the section's own switch

        const Sample shown{"broker.local", 8883, true, "kept"};
        fields.show(shown);
        Sample read;
        read.placedByHand = "kept";
        fields.read(read);
        QCOMPARE(read, shown);

        // Each field is named for screen readers by its label.
        QSpinBox* port = owner.findChild<QSpinBox*>();
        const auto labels = owner.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [port](QLabel* label) {
            return label->buddy() == port && label->text() == "Port";
        }));
        fields.setEnabled(false);
        QVERIFY(!port->isEnabled());
    }
};

QTEST_MAIN(TestDeclaredFields)
#include "test_declared_fields.moc"

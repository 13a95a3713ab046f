// SPDX-License-Identifier: MIT
#include "i18n/translation_keys.h"
#include "records/cagri.h"

#include <QTest>

namespace {
// Checks how a stored row becomes a Cagri, how a changed copy is made from one, and how date-times
// turn into ISO text and back. fullRow is the shared starting point: it holds values of the types
// fromMap accepts, and a test changes one field of its own copy before reading it. Reading gives a
// result with either the call or an error text, so the tests look at ok() before they use the
// call.
Row fullRow() {
    return {{"id", qlonglong(7)},         {"butonkodu", "5"},
            {"masaadi", "Masa 1"},        {"zaman", "2025-03-05T09:07:03.120"},
            {"durum", qlonglong(4)},      {"tus", "1000"},
            {"istek", "Hesap"},           {"completetime", "2025-03-05T09:08:00.000"},
            {"onaylayan", "Kasa Butonu"}, {"count", qlonglong(2)}};
}
} // namespace

class TestCagri : public QObject {
    Q_OBJECT

private slots:
    void readsARowAndIgnoresItsId() {
        const auto call = Cagri::fromMap(fullRow());
        QVERIFY2(call.ok(), qPrintable(call.error()));
        QCOMPARE(call->durum(), Durum::BulkCancelled);
        QCOMPARE(call->onaylayan(), QString("Kasa Butonu"));
        QCOMPARE(call->count(), 2);
    }

    // Each row spoils one field, which is absent, NULL or of the wrong type. With remove true the
    // key is taken out and value is ignored; otherwise value replaces the good one, and an empty
    // QVariant stands for NULL.
    void refusesBadRows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("remove");
        QTest::newRow("missing text") << "masaadi" << QVariant() << true;
        QTest::newRow("missing integer") << "count" << QVariant() << true;
        QTest::newRow("NULL text") << "zaman" << QVariant() << false;
        QTest::newRow("NULL integer") << "durum" << QVariant() << false;
        QTest::newRow("integer for text") << "butonkodu" << QVariant(qlonglong(5)) << false;
        // The text "0" could be converted, and 0 is a valid state, so this row shows that the type
        // itself is checked.
        QTest::newRow("text for integer") << "durum" << QVariant(QString("0")) << false;
    }
    void refusesBadRows() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, remove);
        Row row = fullRow();
        if (remove)
            row.remove(key);
        else
            row[key] = value;
        const auto call = Cagri::fromMap(row);
        QVERIFY(!call.ok());
        // The error has to name the spoiled field; without this check a row refused for some other
        // reason would pass.
        QVERIFY(call.error().contains(key));
    }

    void copyKeepsWhatIsNotGiven() {
        const Cagri fresh("5", "Masa 1", "2025-03-05T09:07:03.120", Durum::Active, "1000", "Servis",
                          "", "", 1);
        // copyWith replaces only the fields named in its argument: count goes from 1 to 2 here,
        // and zaman stays.
        const Cagri renewed = fresh.copyWith({.count = 2});
        QCOMPARE(renewed.count(), 2);
        QCOMPARE(renewed.zaman(), fresh.zaman());
        QCOMPARE(renewed.durum(), Durum::Active);
        QCOMPARE(renewed.onaylayan(), QString());
        const Cagri closed = renewed.copyWith({.durum = Durum::Automatic,
                                               .completetime = "2025-03-05T09:08:04.000",
                                               .onaylayan = "Otomatik"});
        // This copy was made from renewed, not from fresh, so a count of 1 would mean the renewal
        // was lost.
        QCOMPARE(closed.count(), 2);
        QCOMPARE(closed.zaman(), fresh.zaman());
        QCOMPARE(closed.onaylayan(), QString("Otomatik"));
    }

    // A stored state reads back as itself, and the one table says how the history shows it and
    // how the reports count it; a number this console never writes stays as read and is unknown.
    void everyStateRoundTrips_data() {
        QTest::addColumn<qlonglong>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint32>("rgb");
        QTest::addColumn<int>("outcome");
        // QTEST needs a value of exactly the column's type, so the label is stored as a QString
        // and the outcome as an int.
        const auto row = [](const char* name, qlonglong stored, const char* label, quint32 rgb,
                            Outcome outcome) {
            QTest::newRow(name) << stored << QString(label) << rgb << int(outcome);
        };
        row("0 open has no outcome", 0, "unknown", 0x323130, Outcome::Other);
        row("1 closed by the staff", 1, "approved_by_app", 0x107C10, Outcome::ClosedByStaff);
        row("2 cancelled by its key", 2, "canceled", 0xE81123, Outcome::Cancelled);
        row("3 completed automatically", 3, "automatic", 0xF7630C, Outcome::CompletedAutomatically);
        row("4 bulk-cancelled", 4, "bulk_cancel", 0x744DA9, Outcome::BulkCancelled);
        // 5 and -1 share label, colour and outcome with the open state 0; only the kept number
        // tells them apart.
        row("5 from elsewhere", 5, "unknown", 0x323130, Outcome::Other);
        row("-1 from elsewhere", -1, "unknown", 0x323130, Outcome::Other);
    }
    void everyStateRoundTrips() {
        QFETCH(qlonglong, stored);
        Row row = fullRow();
        row["durum"] = stored;
        const auto call = Cagri::fromMap(row);
        QVERIFY2(call.ok(), qPrintable(call.error()));
        // The number must survive the enum unchanged: a 5 that turned into 0 would make a foreign
        // row look like an open call.
        QCOMPARE(qlonglong(call->durum()), stored);
        const CallState& state = callStateOf(call->durum());
        QTEST(QString(state.labelKey), "label");
        QTEST(state.rgb, "rgb");
        QTEST(int(state.outcome), "outcome");
        QVERIFY(translationKeys().contains(QString(state.labelKey)));
    }

    void isoText_data() {
        QTest::addColumn<int>("millis");
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole millisecond") << 120 << 0 << "2025-03-05T09:07:03.120";
        QTest::newRow("zero fraction") << 0 << 0 << "2025-03-05T09:07:03.000";
        // 120 ms and 5 µs give .120005: the microseconds are padded to three digits, and they are
        // left out when zero.
        QTest::newRow("with microseconds") << 120 << 5 << "2025-03-05T09:07:03.120005";
    }
    void isoText() {
        QFETCH(int, millis);
        QFETCH(int, micros);
        QFETCH(QString, text);
        const QDateTime at(QDate(2025, 3, 5), QTime(9, 7, 3, millis));
        QCOMPARE(isoDateTimeText(at, micros), text);
        // QDateTime stops at milliseconds, so the text ending in .120005 has to parse to the same
        // moment as .120.
        QCOMPARE(parseIsoDateTime(text).value(), at);
    }

    void parseRefusesGarbage() {
        QVERIFY(!parseIsoDateTime("yesterday").has_value());
        // This text has the right shape; it is refused because month 13, day 40 and hour 99 do not
        // exist.
        QVERIFY(!parseIsoDateTime("2025-13-40T99:00:00.000").has_value());
    }
};

QTEST_GUILESS_MAIN(TestCagri)
#include "test_cagri.moc"

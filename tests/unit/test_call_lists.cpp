// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "support/engine_fixture.h"
#include "support/list_change_text.h"

#include <QTest>

namespace {

// Runs the call engine on a fresh database and compares the lists it offers: open calls, closed
// calls, buttons and the bulk-cancel log. Rows are written with plain SQL or through the fixture,
// and start() then loads what is already there, so a row written later is seen only after a
// reload. Deletions, presses and settings act through the engine, and the fixture gathers the
// banners, console lines and sounds that follow, which the tests compare with the lists
// afterwards.
void storeCall(const FreshDatabase& db, const QString& code, int durum) {
    db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count) VALUES (?, 'M', '2025-03-05T11:00:00.000', ?, '1000', 'Servis', "
            "'', '', 1)",
            {code, durum});
}

// Keeps the order of the calls, so a comparison checks the sorting as well as which calls are
// there.
QStringList codes(const std::vector<CagriPtr>& calls) {
    QStringList shown;
    for (const CagriPtr& call : calls)
        shown << call->butonkodu();
    return shown;
}

} // namespace

class TestCallLists : public QObject {
    Q_OBJECT

private slots:
    void startLoadsEveryList() {
        EngineFixture f;
        // Rows get their ids in this order. Those with durum 0 are open and come back oldest first
        // as a, c, f; the others form the history, newest first, as e, d, b.
        const QList<std::pair<const char*, int>> stored{{"a", 0}, {"b", 1}, {"c", 0},
                                                        {"d", 4}, {"e", 7}, {"f", 0}};
        for (const auto& [code, durum] : stored)
            storeCall(f.db, code, durum);
        f.addButton("1", "Bahçe", "Servis");
        f.addBulkCancelButton("9", "Kasa", "1000");
        // The later row must end up at the front of the log, which is why front() is expected to
        // be "new".
        f.db.peek("INSERT INTO toplu_iptal_log (btncode, btnadi, tarih, saat) VALUES "
                  "('9', 'old', '01.01.2025', '10:00:00'), ('9', 'new', '02.01.2025', '10:00:00')");
        f.start();
        CallController& engine = f.engine();
        QCOMPARE(codes(engine.callList()), QStringList({"a", "c", "f"}));
        // The window asks for more than the three closed calls there are and gets just those
        // three.
        QCOMPARE(codes(engine.callHistory.range(0, 10)), QStringList({"e", "d", "b"}));
        QCOMPARE(engine.callHistory.size(), 3);
        QCOMPARE(engine.buttonList().size(), std::size_t(1));
        QCOMPARE(engine.bulkCancelButtonList().front().value("btnadi").toString(), "Kasa");
        QCOMPARE(engine.bulkCancelLogs().front().value("btnadi").toString(), "new");
    }

    void unreadableRowKeepsTheListAsItWas() {
        EngineFixture f;
        storeCall(f.db, "a", 0);
        f.start();
        // Only two columns are named, so the others take their defaults, and that is what makes
        // the row unreadable.
        f.db.peek("INSERT INTO cagri (butonkodu, durum) VALUES ('broken', 0)");
        f.engine().loadCallList();
        // One bad row fails the whole read, and the list of the last good read stays instead of an
        // empty or partial one.
        QCOMPARE(codes(f.engine().callList()), QStringList({"a"}));
        QVERIFY(f.console.lines.last().startsWith("Aktif çağrılar okunamadı: "));
    }

    void deletionsReloadAndShowDarkBannersBottomLeft_data() {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QString>("message");
        QTest::newRow("call button") << false << "banner_button_deleted";
        QTest::newRow("bulk-cancel button") << true << "banner_bulk_button_deleted";
    }
    void deletionsReloadAndShowDarkBannersBottomLeft() {
        QFETCH(bool, bulk);
        QFETCH(QString, message);
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.addBulkCancelButton("9", "Kasa", "1000");
        f.start();
        CallController& engine = f.engine();
        // A reference to the engine's own list, so calling list() after the deletion shows the
        // reloaded content.
        ObservableList<Row>& list = bulk ? engine.bulkCancelButtonList : engine.buttonList;
        const qint64 id = list().front().value("id").toLongLong();
        bulk ? engine.deleteBulkCancelButton(id, f.banners.ref())
             : engine.deleteButton(id, f.banners.ref());
        QVERIFY(list().empty());
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        // The whole banner is compared, so its kind, place and flag count as much as the text
        // keys.
        const Banner expected{
            {"banner_deletion"}, {message}, BannerKind::Success, BannerPlace::BottomLeft, true};
        QCOMPARE(f.banners.banners[0], expected);
    }

    // Read again after one change, a definition list tells only that row: the table page
    // showing it keeps its place.
    void aListReadAgainTellsOnlyTheRowThatChanged() {
        EngineFixture f;
        for (const char* code : {"1", "2", "3"})
            f.addButton(code, "Bahçe", "Servis");
        f.addBulkCancelButton("9", "Kasa", "1000");
        f.db.peek("INSERT INTO toplu_iptal_log (btncode, btnadi, tarih, saat) VALUES "
                  "('9', 'old', '01.01.2025', '10:00:00')");
        f.start();
        CallController& engine = f.engine();
        // Declared before the subscriptions, because the callback holds a reference to it and
        // locals are destroyed in reverse order.
        QStringList told;
        const auto record = [&told](const ListChange& change) { told << listChangeText(change); };
        // Subscribed after start(), so the first load is not among the recorded changes.
        const Subscription buttons = engine.buttonList.subscribeChanges(record);
        const Subscription logs = engine.bulkCancelLogs.subscribeChanges(record);
        // Index 1 is the middle one of three buttons, which gives "-1,1": one row gone at position
        // 1.
        engine.deleteButton(engine.buttonList()[1].value("id").toLongLong(), f.banners.ref());
        // The button goes into the table only; loadButtonList() makes the engine see it. Two rows
        // are left by then, so it arrives at position 2 as "+2,1".
        f.addButton("4", "Teras", "Servis");
        engine.loadButtonList();
        f.press(1, "1000");
        f.press(9, "1000"); // a bulk cancel: the newest log row comes first
        QCOMPARE(told, (QStringList{"-1,1", "+2,1", "+0,1"}));
    }

    void failedDeletionIsShownAsAnError_data() {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("call button") << false << "Buton silinemedi: "
                                     << "The button could not be deleted: ";
        QTest::newRow("bulk-cancel button") << true << "Toplu iptal butonu silinemedi: "
                                            << "The bulk-cancel button could not be deleted: ";
    }
    void failedDeletionIsShownAsAnError() {
        QFETCH(bool, bulk);
        QFETCH(QString, line);
        QFETCH(QString, message);
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.addBulkCancelButton("9", "Kasa", "1000");
        f.start();
        // Dropped after start(), so the engine still holds its loaded list while the delete
        // statement has no table to work on.
        f.db.peek(bulk ? "DROP TABLE toplu_iptal_butonlar" : "DROP TABLE butonlar");
        bulk ? f.engine().deleteBulkCancelButton(1, f.banners.ref())
             : f.engine().deleteButton(1, f.banners.ref());
        QVERIFY(f.console.lines.last().startsWith(line));
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        QCOMPARE(f.banners.banners[0].kind, BannerKind::Error);
        QVERIFY(f.banners.messages(f.translator).front().startsWith(message));
        // The failed deletion must leave the one loaded button in the list.
        QCOMPARE((bulk ? f.engine().bulkCancelButtonList() : f.engine().buttonList()).size(),
                 std::size_t(1));
    }

    void soundFollowsTheSetting() {
        EngineFixture f;
        f.start();
        f.settings().updateSelectedSound("3");
        f.engine().playSound();
        f.settings().updateSelectedSound("1");
        f.engine().playSound();
        // Three playSound() calls leave two sounds: this setting plays neither a file of that name
        // nor the earlier choice again.
        f.settings().updateSelectedSound("../../etc/passwd"); // from a file made elsewhere
        f.engine().playSound();
        QCOMPARE(*f.sounds, QStringList({"sounds/3.mp3", "sounds/1.mp3"}));
    }
};

QTEST_GUILESS_MAIN(TestCallLists)
#include "test_call_lists.moc"

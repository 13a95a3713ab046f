// SPDX-License-Identifier: MIT
#include "calls/id_runs.h"

#include <QTest>

#include <algorithm>

// Checks IdRuns, which holds distinct ids as runs of consecutive numbers, against a plain vector
// sorted from high to low. The data rows load ids in two ways, first through appendBelow in
// descending order, then through insert in any order, and state how many runs must remain. The
// size, the run count and both directions of lookup, position to id and id to position, are then
// compared with the vector. A separate test covers ids already held, absent ids and clearing.
Q_DECLARE_METATYPE(std::vector<qint64>)

class TestIdRuns : public QObject {
    Q_OBJECT

private slots:
    // Every position and id agrees with a plain sorted list of the same ids, however the ids
    // arrived: from a scan downwards, inserted anywhere, filling and joining gaps.
    void positionsMatchASortedList_data() {
        QTest::addColumn<std::vector<qint64>>("scanned");
        QTest::addColumn<std::vector<qint64>>("inserted");
        QTest::addColumn<std::size_t>("runs");
        QTest::newRow("one run from a scan")
            << std::vector<qint64>{9, 8, 7, 6} << std::vector<qint64>{} << std::size_t(1);
        // A run ends wherever the next id is not exactly one lower: 20-19, 17 and 12-10 make
        // three.
        QTest::newRow("holes left by open calls") << std::vector<qint64>{20, 19, 17, 12, 11, 10}
                                                  << std::vector<qint64>{} << std::size_t(3);
        // 18 and 21 close up with 20, 19 and 17 into 21-17, while 25, 12 and 3 stand alone, which
        // gives four runs.
        QTest::newRow("closes above, inside and below")
            << std::vector<qint64>{20, 19, 17, 12} << std::vector<qint64>{25, 18, 3, 21}
            << std::size_t(4);
        QTest::newRow("a close joins two runs")
            << std::vector<qint64>{5, 3} << std::vector<qint64>{4} << std::size_t(1);
        QTest::newRow("only inserts, out of order")
            << std::vector<qint64>{} << std::vector<qint64>{2, 9, 1, 8, 5} << std::size_t(3);
    }
    void positionsMatchASortedList() {
        QFETCH(std::vector<qint64>, scanned);
        QFETCH(std::vector<qint64>, inserted);
        QFETCH(std::size_t, runs);
        IdRuns ids;
        for (qint64 id : scanned)
            ids.appendBelow(id);
        for (qint64 id : inserted)
            QVERIFY(ids.insert(id));
        std::vector<qint64> expected = scanned;
        expected.insert(expected.end(), inserted.begin(), inserted.end());
        // Descending order puts the highest id at position 0, the numbering idAt and positionOf
        // must follow.
        std::sort(expected.begin(), expected.end(), std::greater<>());

        QCOMPARE(ids.size(), qint64(expected.size()));
        QCOMPARE(ids.runCount(), runs);
        for (qint64 position = 0; position < ids.size(); ++position) {
            QCOMPARE(ids.idAt(position), expected[std::size_t(position)]);
            QCOMPARE(ids.positionOf(expected[std::size_t(position)]), position);
        }
    }

    void heldIdsAreNotAddedTwiceAndAbsentOnesHaveNoPosition() {
        IdRuns ids;
        for (qint64 id : {10, 9, 7})
            ids.appendBelow(id);
        QVERIFY(!ids.insert(9));
        QCOMPARE(ids.size(), 3);
        // One absent id above the top, one in the gap between 9 and 7, and one below the bottom.
        for (qint64 absent : {11, 8, 6})
            QCOMPARE(ids.positionOf(absent), -1);
        ids.clear();
        QCOMPARE(ids.size(), 0);
        QVERIFY(!ids.contains(10));
    }
};

QTEST_GUILESS_MAIN(TestIdRuns)
#include "test_id_runs.moc"

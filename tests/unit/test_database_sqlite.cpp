// SPDX-License-Identifier: MIT
#include "storage/sqlite_db.h"

#include <QTemporaryDir>
#include <QTest>

// Tests the SQLite wrapper on its own, with one connection and one temporary folder shared by all
// tests. Before each test and each data row, init() opens the same file and rebuilds table t, so
// nothing carries over from the row before. The tests then bind values and read them back, or
// provoke an error and check that the result reports it.
class TestDatabaseSqlite : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    SqliteDb db_;

private slots:
    void init() {
        QVERIFY(db_.open(dir_.filePath(QStringLiteral("t.db"))).ok());
        // The file outlives the single test, so the table of the previous one is still there.
        QVERIFY(db_.exec(QStringLiteral("DROP TABLE IF EXISTS t")).ok());
        // Columns without a type have no affinity, so SQLite stores a value as it was bound and
        // does not convert it.
        QVERIFY(db_.exec(QStringLiteral("CREATE TABLE t (a, b, c)")).ok());
    }

    void valuesKeepTheirKind_data() {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("text") << QVariant(QStringLiteral("şğİ 'x'"))
                              << QVariant(QStringLiteral("şğİ 'x'"));
        QTest::newRow("empty text is not null") << QVariant(QString("")) << QVariant(QString(""));
        // Integers come back as 64-bit whatever was bound: an int 300 is read as a qlonglong 300.
        QTest::newRow("int") << QVariant(300) << QVariant(qlonglong(300));
        QTest::newRow("int64") << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
        QTest::newRow("invalid is null") << QVariant() << QVariant();
    }
    void valuesKeepTheirKind() {
        QFETCH(QVariant, bound);
        QFETCH(QVariant, read);
        QVERIFY(db_.exec(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {bound}).ok());
        const Result<Rows> rows = db_.query(QStringLiteral("SELECT a, typeof(a) AS kind FROM t"));
        QVERIFY(rows.ok());
        const QVariant value = rows->first().value(QStringLiteral("a"));
        // QVariant treats an int and a qlonglong of equal value as equal, so the type needs its
        // own check.
        QCOMPARE(value.typeId(), read.typeId());
        QCOMPARE(value, read);
        QCOMPARE(value.isValid(), read.isValid());
    }

    void failuresCarrySqliteMessage() {
        const Result<Rows> missing = db_.query(QStringLiteral("SELECT * FROM nowhere"));
        QVERIFY(!missing.ok());
        QVERIFY2(missing.error().contains(QStringLiteral("no such table")),
                 qPrintable(missing.error()));
        // One placeholder and no value: this is refused, where SQLite itself would store NULL.
        QVERIFY(!db_.exec(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {}).ok());
    }

    void runsOneStatementOnly() {
        // A second statement smuggled into the text must not run.
        const Status both = db_.exec(QStringLiteral("INSERT INTO t (a) VALUES (1); DROP TABLE t"));
        QVERIFY(!both.ok());
        // The table can still be queried, so the DROP after the semicolon did not run.
        QVERIFY(db_.query(QStringLiteral("SELECT * FROM t")).ok());
    }

    void schemaFromElsewhereIsNotTrusted() {
        const Result<Rows> trusted = db_.query(QStringLiteral("PRAGMA trusted_schema"));
        QVERIFY(trusted.ok());
        QCOMPARE(trusted->first().first().toLongLong(), 0);
        // Defensive mode: the schema table cannot be written even with writable_schema on.
        QVERIFY(db_.exec(QStringLiteral("PRAGMA writable_schema=ON")).ok());
        QVERIFY(
            !db_.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'x' WHERE name = 't'")).ok());
    }

    // Using a closed connection gives an error result, not a crash; init() opens it again for a
    // test that follows.
    void closedConnectionFails() {
        db_.close();
        QVERIFY(!db_.query(QStringLiteral("SELECT 1")).ok());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSqlite)
#include "test_database_sqlite.moc"

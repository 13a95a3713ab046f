// SPDX-License-Identifier: MIT
#include "ui/widgets/sizing.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

/** Content that notes the sizing it finds while it is being laid out. */
class SizingProbe : public QWidget {
public:
    // Keeps the figures of the latest resize only, since each resize event overwrites it.
    Sizing seen;

protected:
    // Reads the sizing during the event itself, so a layer that resized its content before
    // recording its own new size would leave the old figures in seen.
    void resizeEvent(QResizeEvent*) override { seen = sizingOf(this); }
};

// Most cases put content into a real layer and compare what the layer answers with the size it was
// given; the text formula is checked on a bare Sizing.
class TestSizing : public QObject {
    Q_OBJECT

private slots:
    void screenSizeFollowsTheRecordedWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<ScreenSize>("expected");
        // The two rows sit on either side of the limit: 600 already counts as large.
        QTest::newRow("599 is small") << 599 << ScreenSize::small;
        QTest::newRow("600 is large") << 600 << ScreenSize::large;
    }
    void screenSizeFollowsTheRecordedWidth() {
        QFETCH(int, width);
        QFETCH(ScreenSize, expected);
        SizingLayer layer;
        layer.setContent(new QLabel(QStringLiteral("content")));
        layer.resize(width, 700);
        layer.show();
        QCOMPARE(layer.sizing().width, width);
        QCOMPARE(layer.getScreenSize(), expected);
    }

    void textSizeGrowsWithBothSides() {
        // The bracket comes to 152, and 152 / 2.08 is about 73.08, so size 10 gives about 7.31.
        const Sizing sizing{1000, 500, 1.0};
        // 10 × ((50 + 100 + 1 × 2) / 2.08) / 100
        QCOMPARE(sizing.textSize(10), 10 * (152 / 2.08) / 100);
        QCOMPARE(sizing.widthPercent(25), 250.0);
        QCOMPARE(sizing.heightPercent(10), 50.0);
    }

    void nothingIsDrawnWhileASideIsZero() {
        QWidget window;
        window.resize(800, 600);
        auto* layer = new SizingLayer(&window);
        auto* content = new QLabel(QStringLiteral("content"));
        layer->setContent(content);
        layer->setGeometry(0, 0, 800, 600);
        window.show();
        QVERIFY(content->isVisible());
        // Spied on only after the window is shown, so the changes of the first layout are not
        // counted.
        QSignalSpy changes(layer, &SizingLayer::sizingChanged);
        // One side at zero is enough to hide the content, though the width is still 800.
        layer->setGeometry(0, 0, 800, 0);
        QVERIFY(!content->isVisible());
        QCOMPARE(changes.size(), 1);
        layer->setGeometry(0, 0, 800, 600);
        QVERIFY(content->isVisible());
    }

    void contentLaidOutInAResizeSeesTheNewSize() {
        SizingLayer layer;
        auto* probe = new SizingProbe;
        layer.setContent(probe);
        layer.resize(1200, 800);
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        layer.resize(500, 600);
        // Compared at once, without waiting: the content has to see 500 × 600 within the resize
        // call.
        QCOMPARE(probe->seen.width, 500);
        QCOMPARE(probe->seen.height, 600);
    }

    void pagesFindTheNearestLayer() {
        SizingLayer outer;
        auto* inner = new SizingLayer;
        auto* label = new QLabel;
        inner->setContent(label);
        outer.setContent(inner);
        // The label lies inside both layers, and the inner one wins.
        QCOMPARE(SizingLayer::of(label), inner);
        QCOMPARE(SizingLayer::of(&outer), &outer);
        QLabel alone;
        alone.resize(321, 123);
        // With no layer above it, a widget is measured by its own size.
        QCOMPARE(sizingOf(&alone).width, 321);
    }
};

QTEST_MAIN(TestSizing)
#include "test_sizing.moc"

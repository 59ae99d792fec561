#include "ui/accessible/AccessibleFactory.h"
#include "ui/design/BgrColor.h"
#include "ui/widgets/NumberChart.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cmath>

namespace {

// 40 runs (120 sets) and 12 draws, every number with its own counts; 7 is in no set
// and 31 in no draw.
NumberChart::Tally sampleTally()
{
    NumberChart::Tally tally;
    tally.runs = 40;
    tally.draws = 12;
    for (int n = 1; n <= NumberChart::kNumbers; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        tally.inSets[k] = n == 7 ? 0 : (n * 7) % 30 + 3;
        tally.inDraws[k] = n == 31 ? 0 : (n * 5) % 6 + 1;
    }
    return tally;
}

bool onDevicePixel(qreal logical, qreal ratio) { return std::abs(logical * ratio - std::round(logical * ratio)) < 1e-6; }

}  // namespace

// The chart is painted for the screen's pixel ratio; the test also runs with
// QT_SCALE_FACTOR 1.5 and 2 (see CMakeLists.txt).
class tst_NumberChart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AccessibleFactory::install(); }

    // Every bar edge lies on a device pixel and every bar pixel is the bar's colour,
    // edge pixels too: nothing is blended or enlarged at this ratio.
    void crispAtTheScreensRatio()
    {
        NumberChart chart;
        chart.resize(700, 300);
        chart.setTally(sampleTally());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const qreal ratio = chart.devicePixelRatioF();
        qInfo("device pixel ratio %g", ratio);
        const QImage image = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), (QSizeF(chart.size()) * ratio).toSize());

        const QRgb plot = colorFromBgr(NumberChart::kPlotColor).rgb();
        const QRgb grid = colorFromBgr(NumberChart::kGridColor).rgb();
        const QRgb window = chart.palette().color(QPalette::Window).rgb();
        int barsChecked = 0;
        for (int n = 1; n <= NumberChart::kNumbers; ++n) {
            for (const auto& [bar, color] : {std::pair{chart.setsBar(n), NumberChart::kSetsColor},
                                             std::pair{chart.drawsBar(n), NumberChart::kDrawsColor}}) {
                if (bar.isEmpty())
                    continue;
                ++barsChecked;
                for (qreal edge : {bar.left(), bar.right(), bar.top(), bar.bottom()})
                    QVERIFY2(onDevicePixel(edge, ratio), qPrintable(QStringLiteral("number %1 edge %2").arg(n).arg(edge)));
                const QRect device = QRectF(bar.topLeft() * ratio, bar.size() * ratio).toRect();
                const QRgb want = colorFromBgr(color).rgb();
                for (int y = device.top(); y <= device.bottom(); ++y)
                    for (int x = device.left(); x <= device.right(); ++x)
                        QVERIFY2(image.pixel(x, y) == want,
                                 qPrintable(QStringLiteral("number %1 at %2,%3").arg(n).arg(x).arg(y)));
                // The device pixel above the bar is plain ground (the plot's, a grid
                // line's, the window's over the tallest bar): no half-covered pixel.
                const QRgb above = image.pixel(device.left() + device.width() / 2, device.top() - 1);
                QVERIFY2(above == plot || above == grid || above == window, qPrintable(QString::number(above, 16)));
            }
        }
        QCOMPARE(barsChecked, 2 * NumberChart::kNumbers - 2);
    }

    // Bars are shares: of the sets for the one series, of the draws for the other.
    void barsFollowTheShares()
    {
        NumberChart chart;
        chart.resize(700, 300);
        NumberChart::Tally tally;
        tally.runs = 10;   // 30 sets
        tally.draws = 10;
        tally.inSets[0] = 15;  // half the sets
        tally.inSets[1] = 3;   // a tenth
        tally.inDraws[0] = 5;  // half the draws
        chart.setTally(tally);
        const qreal ratio = chart.devicePixelRatioF();
        QCOMPARE(chart.setsBar(1).height(), chart.drawsBar(1).height());
        QVERIFY(std::abs(chart.setsBar(1).height() - 5 * chart.setsBar(2).height()) <= 5 / ratio);
        QVERIFY(chart.setsBar(3).isEmpty());
        QVERIFY(chart.drawsBar(2).isEmpty());
        // Side by side, sets left of draws, within the number's column.
        QCOMPARE(chart.setsBar(1).right(), chart.drawsBar(1).left());
        QVERIFY(chart.numberColumn(1).contains(chart.setsBar(1).center().toPoint()));
        QVERIFY(chart.setsBar(2).left() > chart.drawsBar(1).right());
        QCOMPARE(chart.basisText(), QStringLiteral(u"予想 10 回（30 組）・抽選 10 回をもとにした出現率"));
    }

    void emptyHistoryDrawsNoBar()
    {
        NumberChart chart;
        chart.resize(700, 300);
        for (int n = 1; n <= NumberChart::kNumbers; ++n) {
            QVERIFY(chart.setsBar(n).isEmpty());
            QVERIFY(chart.drawsBar(n).isEmpty());
        }
        QCOMPARE(chart.basisText(), QStringLiteral(u"予想 0 回（0 組）・抽選 0 回をもとにした出現率"));
        const QImage image = chart.grab().toImage();
        QVERIFY(!image.isNull());
    }

    // A screen reader gets the chart as a table of 31 rows under three headers.
    void readAsATable()
    {
        NumberChart chart;
        chart.setAccessibleName(QStringLiteral(u"数字ごとの出現"));
        chart.resize(700, 300);
        const NumberChart::Tally tally = sampleTally();
        chart.setTally(tally);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&chart);
        QVERIFY(iface != nullptr);
        QCOMPARE(iface->role(), QAccessible::Table);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral(u"数字ごとの出現"));
        QCOMPARE(iface->text(QAccessible::Description), chart.basisText());
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 31);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->columnDescription(0), QStringLiteral(u"数字"));
        QCOMPARE(table->columnDescription(1), QStringLiteral(u"予想の組での回数"));
        QCOMPARE(table->columnDescription(2), QStringLiteral(u"抽選での回数"));
        for (int row = 0; row < 31; ++row) {
            const auto k = static_cast<std::size_t>(row);
            const QStringList want{QString::number(row + 1), QString::number(tally.inSets[k]),
                                   QString::number(tally.inDraws[k])};
            for (int column = 0; column < 3; ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                QVERIFY(cell != nullptr);
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(cell->text(QAccessible::Name), want[column]);
                QCOMPARE(cell->parent(), iface);
                QCOMPARE(iface->child(iface->indexOfChild(cell)), cell);
                QAccessibleTableCellInterface* c = cell->tableCellInterface();
                QVERIFY(c != nullptr);
                QCOMPARE(c->rowIndex(), row);
                QCOMPARE(c->columnIndex(), column);
                QCOMPARE(c->columnHeaderCells().size(), 1);
                QCOMPARE(c->columnHeaderCells().first()->text(QAccessible::Name), table->columnDescription(column));
                QVERIFY(chart.rect().intersects(QRect(chart.mapFromGlobal(cell->rect().topLeft()), cell->rect().size())));
            }
        }
        QCOMPARE(table->cellAt(31, 0), nullptr);
        QCOMPARE(iface->childCount(), 32 * 3);
        QCOMPARE(iface->child(0)->role(), QAccessible::ColumnHeader);
        // The cells read the chart as it is now.
        NumberChart::Tally changed = tally;
        changed.inSets[4] = 999;
        chart.setTally(changed);
        QCOMPARE(table->cellAt(4, 1)->text(QAccessible::Name), QStringLiteral("999"));
    }
};

QTEST_MAIN(tst_NumberChart)
#include "tst_numberchart.moc"

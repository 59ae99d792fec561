/*
 * Draws two series of bars, one pair for each number: its share of the predicted sets and its
 * share of the draws, in percent. setTally() stores the counts and asks for a repaint; shares,
 * axis top and layout are worked out from them whenever they are needed, and no layout is kept.
 * The paint fills the very rectangles that setsBar() and drawsBar() return, so the two agree as
 * long as both go through geometry().
 */
#include "ui/widgets/NumberChart.h"

#include "ui/design/BgrColor.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMarginPx = 8;
constexpr int kAxisLabelRoomPx = 40;
constexpr int kLegendSwatchPx = 12;
constexpr int kLegendGapPx = 16;
constexpr int kMinGroupPx = 16;
constexpr int kPreferredGroupPx = 22;
constexpr int kMinPlotHeightPx = 120;
constexpr int kPreferredPlotHeightPx = 200;
// The two bars take 0.72 of a group and the rest separates neighbours: a 22 px group at ratio 1
// has bars of 7.92, rounded to 8, which leaves 6 px.
constexpr double kBarShareOfGroup = 0.36;
constexpr double kGridStepPercent = 10.0;
constexpr double kSmallestAxisTopPercent = 10.0;
constexpr int kNumberCount = NumberChart::kNumbers;

QString thousands(int value) { return QLocale(QLocale::Japanese, QLocale::Japan).toString(value); }

}  // namespace

// Logical coordinates, each already on a device pixel of the present ratio.
struct NumberChart::Geometry {
    qreal ratio = 1.0;
    QRectF plot;
    qreal group = 0.0;
    qreal bar = 0.0;
    int captionTop = 0;
    int legendTop = 0;
    int lineHeight = 0;

    // Moves a coordinate to the nearest device pixel: at ratio 1.5, 10 is device pixel 15 and
    // stays, while 11 is 16.5 and becomes 17 / 1.5 = 11.33.
    qreal snap(qreal v) const { return std::round(v * ratio) / ratio; }
    // Numbers count from 1. Each edge is rounded from the exact group width, so rounding errors do
    // not add up across the chart.
    qreal groupLeft(int number) const { return snap(plot.left() + group * (number - 1)); }
};

NumberChart::NumberChart(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The paint leaves the margins unfilled, so Qt has to draw the background there first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void NumberChart::setTally(const Tally& tally)
{
    m_tally = tally;
    // basisText() reads m_tally, so the new tally must be stored before this.
    setAccessibleDescription(basisText());
    update();
}

QString NumberChart::basisText() const
{
    return QStringLiteral(u"予想 %1 回（%2 組）・抽選 %3 回をもとにした出現率")
        .arg(thousands(m_tally.runs), thousands(m_tally.runs * kSetsPerRun), thousands(m_tally.draws));
}

QString NumberChart::numberHeader() { return QStringLiteral(u"数字"); }
QString NumberChart::setsHeader() { return QStringLiteral(u"予想の組での回数"); }
QString NumberChart::drawsHeader() { return QStringLiteral(u"抽選での回数"); }

double NumberChart::setsShare(int number) const
{
    const int sets = m_tally.runs * kSetsPerRun;
    // The base is sets, not runs. Without runs the share is 0, which avoids a division by zero and
    // leaves the bar out. Starting with 100.0 keeps the division from being done in whole numbers.
    return sets > 0 ? 100.0 * m_tally.inSets.at(static_cast<std::size_t>(number - 1)) / sets : 0.0;
}

double NumberChart::drawsShare(int number) const
{
    return m_tally.draws > 0 ? 100.0 * m_tally.inDraws.at(static_cast<std::size_t>(number - 1)) / m_tally.draws
                             : 0.0;
}

double NumberChart::axisTopPercent() const
{
    double top = 0.0;
    for (int n = 1; n <= kNumberCount; ++n)
        top = std::max({top, setsShare(n), drawsShare(n)});
    // Rounds up to a full grid step: a largest share of 23.4 gives 30, and exactly 20 stays 20. An
    // empty tally gives 0, which the clamp raises to 10, so the bars can divide by the result.
    top = std::ceil(top / kGridStepPercent) * kGridStepPercent;
    return std::clamp(top, kSmallestAxisTopPercent, 100.0);
}

NumberChart::Geometry NumberChart::geometry() const
{
    Geometry g;
    g.ratio = devicePixelRatioF();
    const QFontMetrics metrics(font());
    g.lineHeight = metrics.height();
    g.captionTop = kMarginPx;
    g.legendTop = g.captionTop + g.lineHeight + kMarginPx / 2;
    const qreal top = g.legendTop + g.lineHeight + kMarginPx;
    // Leaves half a margin, one line for the numbers and a full margin below the plot;
    // paintEvent() and numberColumn() count on that room.
    const qreal bottom = height() - kMarginPx - g.lineHeight - kMarginPx / 2;
    const qreal left = kMarginPx + kAxisLabelRoomPx;
    const qreal right = width() - kMarginPx;
    g.plot = QRectF(QPointF(g.snap(left), g.snap(top)), QPointF(g.snap(right), g.snap(bottom)));
    g.group = g.plot.width() / kNumberCount;
    // In a narrow chart the width could round to 0; a bar is at least one device pixel wide.
    g.bar = std::max(1.0 / g.ratio, g.snap(g.group * kBarShareOfGroup));
    return g;
}

QRectF NumberChart::setsBar(int number) const
{
    const Geometry g = geometry();
    // In a plot 200 high with the axis up to 20, a share of 15 gives 150. A share too small for
    // one device pixel rounds to 0 and yields an empty rectangle.
    const qreal h = g.snap(g.plot.height() * setsShare(number) / axisTopPercent());
    const qreal centre = g.snap(g.groupLeft(number) + g.group / 2);
    return h > 0 ? QRectF(centre - g.bar, g.plot.bottom() - h, g.bar, h) : QRectF();
}

QRectF NumberChart::drawsBar(int number) const
{
    const Geometry g = geometry();
    const qreal h = g.snap(g.plot.height() * drawsShare(number) / axisTopPercent());
    const qreal centre = g.snap(g.groupLeft(number) + g.group / 2);
    // Starts at the snapped centre where the bar of the sets ends, so the pair touches without a
    // gap or overlap.
    return h > 0 ? QRectF(centre, g.plot.bottom() - h, g.bar, h) : QRectF();
}

QRect NumberChart::numberColumn(int number) const
{
    const Geometry g = geometry();
    // Takes in the number under the bars. Rounding outwards to whole pixels can make neighbouring
    // columns overlap slightly.
    return QRectF(g.groupLeft(number), g.plot.top(), g.group, g.plot.height() + g.lineHeight + kMarginPx / 2)
        .toAlignedRect();
}

QSize NumberChart::sizeHint() const
{
    const int line = QFontMetrics(font()).height();
    // The height adds up what geometry() takes: three lines for caption, legend and numbers, and
    // margins of 8 + 4 + 8 above the plot and 4 + 8 below, which make four. A change there belongs
    // here and in minimumSizeHint() too.
    return QSize(2 * kMarginPx + kAxisLabelRoomPx + kPreferredGroupPx * kNumberCount,
                 kPreferredPlotHeightPx + 3 * line + 4 * kMarginPx);
}

QSize NumberChart::minimumSizeHint() const
{
    const int line = QFontMetrics(font()).height();
    return QSize(2 * kMarginPx + kAxisLabelRoomPx + kMinGroupPx * kNumberCount,
                 kMinPlotHeightPx + 3 * line + 4 * kMarginPx);
}

void NumberChart::paintEvent(QPaintEvent*)
{
    const Geometry g = geometry();
    QPainter painter(this);
    // Plain rectangles on whole device pixels: no edge is ever blended.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One device pixel in logical units, 0.5 at ratio 2.
    const qreal hair = 1.0 / g.ratio;
    const QColor text = palette().color(QPalette::WindowText);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;

    painter.setPen(text);
    painter.drawText(QRect(kMarginPx, g.captionTop, width() - 2 * kMarginPx, g.lineHeight), flags | Qt::AlignLeft,
                     basisText());

    // The legend: a swatch and a name for each series.
    int x = kMarginPx + kAxisLabelRoomPx;
    const QFontMetrics metrics(font());
    const int swatchTop = g.legendTop + (g.lineHeight - kLegendSwatchPx) / 2;
    for (const auto& [color, name] : {std::pair{kSetsColor, QStringLiteral(u"予想の組")},
                                      std::pair{kDrawsColor, QStringLiteral(u"抽選（ボーナス数字を含む）")}}) {
        painter.fillRect(QRectF(x, swatchTop, kLegendSwatchPx, kLegendSwatchPx), colorFromBgr(color));
        x += kLegendSwatchPx + kMarginPx / 2;
        painter.drawText(QRect(x, g.legendTop, metrics.horizontalAdvance(name) + 2, g.lineHeight), flags, name);
        x += metrics.horizontalAdvance(name) + kLegendGapPx;
    }

    painter.fillRect(g.plot, colorFromBgr(kPlotColor));
    const double axisTop = axisTopPercent();
    // The 0.01 keeps the topmost line from being lost to floating-point rounding. An axis up to 30
    // gets labels at 0, 10, 20 and 30; the line at 0 is left to the axis.
    for (double p = 0.0; p <= axisTop + 0.01; p += kGridStepPercent) {
        const qreal y = g.snap(g.plot.bottom() - g.plot.height() * p / axisTop);
        if (p > 0.0)
            painter.fillRect(QRectF(g.plot.left(), y, g.plot.width(), hair), colorFromBgr(kGridColor));
        painter.drawText(QRect(kMarginPx, qRound(y) - g.lineHeight / 2, kAxisLabelRoomPx - kMarginPx / 2, g.lineHeight),
                         flags | Qt::AlignRight, QStringLiteral("%1%").arg(p, 0, 'f', 0));
    }

    // Painted after the grid, so that the bars cover its lines.
    for (int n = 1; n <= kNumberCount; ++n) {
        if (const QRectF bar = setsBar(n); !bar.isEmpty())
            painter.fillRect(bar, colorFromBgr(kSetsColor));
        if (const QRectF bar = drawsBar(n); !bar.isEmpty())
            painter.fillRect(bar, colorFromBgr(kDrawsColor));
        const QRectF cell(g.groupLeft(n), g.plot.bottom() + kMarginPx / 2, g.group, g.lineHeight);
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::number(n));
    }

    // The axes last, over the bars' feet.
    const QColor axis = colorFromBgr(kAxisColor);
    // This axis lies just left of the plot and so hides nothing of the first group; the extra hair
    // in its height closes the corner with the other axis.
    painter.fillRect(QRectF(g.plot.left() - hair, g.plot.top(), hair, g.plot.height() + hair), axis);
    painter.fillRect(QRectF(g.plot.left() - hair, g.plot.bottom(), g.plot.width() + hair, hair), axis);

    if (hasFocus()) {
        QPen focusPen(text, 0, Qt::DotLine);
        painter.setPen(focusPen);
        painter.setBrush(Qt::NoBrush);
        // An outline reaches one pixel beyond its rectangle at the right and bottom, so without
        // the adjustment those two sides would fall outside the widget.
        painter.drawRect(QRectF(rect()).adjusted(0, 0, -hair, -hair));
    }
}

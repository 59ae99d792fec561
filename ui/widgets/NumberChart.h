#pragma once

#include "history/KeptRun.h"
#include "history/NumberFrequency.h"

#include <QString>
#include <QWidget>
#include <array>

// How often each lottery number came up in the kept sets and in the entered draws,
// drawn as two bars per number, side by side, with the runs and draws it rests on.
// Each bar is the share in percent (of the kept sets that hold the number, of the
// draws that hold it), so that thousands of sets and a few dozen
// draws read on one axis. Every edge lies on a device pixel at any scale: the
// chart is painted afresh for the screen's pixel ratio, never a picture enlarged.
class NumberChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNumbers = NumberFrequency::kNumbers;

    // The counts, as the history gives them (a draw counts its bonus number too).
    using Tally = NumberFrequency;

    // Colours, 0x00BBGGRR as the window designs give them.
    static constexpr quint32 kSetsColor = 0xC06040;
    static constexpr quint32 kDrawsColor = 0x2020D0;
    static constexpr quint32 kPlotColor = 0xFFFFFF;
    static constexpr quint32 kGridColor = 0xD0D0D0;
    static constexpr quint32 kAxisColor = 0x000000;

    explicit NumberChart(QWidget* parent = nullptr);

    void setTally(const Tally& tally);
    const Tally& tally() const { return m_tally; }

    // What the chart rests on, as its caption says: runs, sets and draws.
    QString basisText() const;
    static QString setsHeader();
    static QString drawsHeader();
    static QString numberHeader();

    // The two bars of number n (1 to 31), in logical pixels, as painted; empty for
    // a count of 0.
    QRectF setsBar(int number) const;
    QRectF drawsBar(int number) const;
    // The column of number n: its two bars' room and its label below them.
    QRect numberColumn(int number) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Geometry;
    Geometry geometry() const;
    double setsShare(int number) const;
    double drawsShare(int number) const;
    double axisTopPercent() const;

    Tally m_tally;
};

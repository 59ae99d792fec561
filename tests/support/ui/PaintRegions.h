#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <vector>

// Records the region of each paint a widget receives, without taking the paint.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget* watched) { watched->installEventFilter(this); }
    std::vector<QRegion> regions;

    // How many of the recorded paints drew all of `area`; -1 when one drew only a
    // part of it.
    int covering(const QRect& area) const
    {
        int whole = 0;
        for (const QRegion& r : regions) {
            if (r.intersected(area) == QRegion(area))
                ++whole;
            else if (r.intersects(area))
                return -1;
        }
        return whole;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

#pragma once

#include "predict/DrawEngine.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// One real draw of the lottery as the user entered or imported it.
struct Draw {
    qint64 id = 0;  // the store's key; 0 before the draw is kept
    QDate date;     // 抽選日
    LotoSet winning{};  // the five winning numbers, in the order entered
    int bonus = 0;      // the bonus number

    // Whether the draw can be kept: a valid date, six different numbers 1..31.
    bool isValid() const;
    // The six numbers as the paste field takes them back: "1 2 3 4 5 (6)".
    QString numbersText() const;

    bool operator==(const Draw&) const = default;
};

/*
 * Turns a disc index into its row, rectangles and caption by arithmetic on the header's constants.
 */
#include "ui/widgets/DiscGrid.h"

namespace DiscGrid {

int rowOf(int disc)
{
    int row = 0;
    while (row + 1 < kRowCount && disc >= kRowFirst[static_cast<std::size_t>(row + 1)])
        ++row;
    return row;
}

QRect discTwips(int disc)
{
    const int row = rowOf(disc);
    const int column = disc - kRowFirst[static_cast<std::size_t>(row)];
    // Disc 30 is row 4, column 6: left 600 + 700 * 6 = 4800, top 720 + 680 * 4 = 3440.
    return QRect(kLeft + kColumnStep * column, kTop + kRowStep * row, kSize, kSize);
}

QRect labelTwips(int disc)
{
    const QRect d = discTwips(disc);
    return QRect(d.left() + kLabelRight, d.top() + kLabelDown, kSize, kSize);
}

QString caption(int disc)
{
    const int number = disc + 1;
    if (number <= 9)
        return QString(QChar(static_cast<char16_t>(u'０' + number)));
    return QString::number(number);
}

}  // namespace DiscGrid

#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

// Sets the Tab order of a window's controls to `order`, first to last; controls
// not in the list keep their places after the last one.
inline void setTabChain(const std::vector<QWidget*>& order)
{
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

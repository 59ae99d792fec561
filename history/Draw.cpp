/*
 * Checks a draw and writes its six numbers as text, the winning ones in stored order and the bonus
 * last in brackets.
 */
#include "history/Draw.h"

#include <algorithm>

bool Draw::isValid() const
{
    if (!date.isValid())
        return false;
    std::array<bool, kLotoMax + 1> seen{};
    const auto take = [&seen](int number) {
        // The range test stands first because it guards the index into seen.
        if (number < kLotoMin || number > kLotoMax || seen[static_cast<std::size_t>(number)])
            return false;
        seen[static_cast<std::size_t>(number)] = true;
        return true;
    };
    return std::all_of(winning.begin(), winning.end(), take) && take(bonus);
}

QString Draw::numbersText() const
{
    QString text;
    for (const int number : winning) {
        text += QString::number(number);
        text += u' ';
    }
    return text + u'(' + QString::number(bonus) + u')';
}

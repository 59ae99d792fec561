#include "predict/DrawEngine.h"

#include "base/Clock.h"
#include "base/RandomSource.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Profile value number chosen by each option of each weight group.
constexpr int kWeightTable[kWeightGroups][kWeightOptions] = {
    {1, 2, 3},  // birth year, birth month and day, your anniversary
    {1, 2, 5},  // birth year, birth month and day, a dear person's anniversary
    {1, 6, 4},  // birth year, special day, blood-type code
    {7, 4, 8},  // draw date, blood-type code, favourite number
};

constexpr int kOffsetDivisor = 15;

bool isLeadingBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Nearest integer, halves to the even one. Exact for every finite double and
// independent of the floating-point rounding mode in force.
double roundHalfEven(double x)
{
    const double below = std::floor(x);
    const double fraction = x - below;  // exact
    if (fraction > 0.5)
        return below + 1.0;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// Int(31*r + 1) in single precision. A source that breaks its contract
// (r outside [0, 1), NaN) still yields a number in range rather than a
// float-to-int conversion that has no defined result.
int numberFromRandom(float r)
{
    const float product = static_cast<float>(kLotoMax) * r;
    const float value = std::floor(product + 1.0f);
    if (!(value >= static_cast<float>(kLotoMin)))
        return kLotoMin;
    if (value >= static_cast<float>(kLotoMax))
        return kLotoMax;
    return static_cast<int>(value);
}

}  // namespace

int WeightTable(int group, int option)
{
    if (group < 1 || group > kWeightGroups || option < 0 || option >= kWeightOptions)
        return 0;
    return kWeightTable[group - 1][option];
}

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isLeadingBlank(text[i].unicode()))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    // Collect the digits and at most one point in plain ASCII for from_chars,
    // which reads the same in every locale and rounds correctly at any length.
    std::string number;
    bool seenPoint = false;
    bool seenDigit = false;
    bool nonZeroBeforePoint = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (isDigit(c)) {
            seenDigit = true;
            if (!seenPoint && c != u'0')
                nonZeroBeforePoint = true;
            number.push_back(static_cast<char>(c));
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;

    double value = 0.0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // A whole part with a non-zero digit can only be too large; otherwise the
        // number is too small to tell from zero.
        value = nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != last) {
        return 0.0;  // cannot happen for the digits collected above
    }
    return negative ? -value : value;
}

std::int32_t SeedOffset(const WeightChoices& choices, const ProfileTexts& profile)
{
    double sum = 0.0;
    for (int g = 0; g < kWeightGroups; ++g) {
        const int valueNumber = WeightTable(g + 1, choices[static_cast<std::size_t>(g)]);
        if (valueNumber >= 1 && valueNumber <= kProfileValueCount)
            sum += LeadingNumber(profile[static_cast<std::size_t>(valueNumber - 1)]);
    }

    // A profile value with many digits can carry the sum past the 32-bit range or
    // to infinity (or NaN, from +inf and -inf). The rounded sum saturates to the
    // range and NaN reads as 0, so such a profile still draws.
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    std::int32_t rounded = 0;
    if (std::isnan(sum)) {
        rounded = 0;
    } else {
        const double r = roundHalfEven(sum);
        if (r >= kMax)
            rounded = std::numeric_limits<std::int32_t>::max();
        else if (r <= kMin)
            rounded = std::numeric_limits<std::int32_t>::min();
        else
            rounded = static_cast<std::int32_t>(r);
    }
    return rounded / kOffsetDivisor;  // truncates toward zero
}

int DrawNumber(RandomSource& random)
{
    return numberFromRandom(random.NextRandom());
}

LotoSet DrawDistinctFive(RandomSource& random)
{
    LotoSet set{};  // all zero, so the first attempt always runs
    const auto hasRepeat = [&set] {
        for (std::size_t a = 0; a < set.size(); ++a)
            for (std::size_t b = a + 1; b < set.size(); ++b)
                if (set[a] == set[b])
                    return true;
        return false;
    };
    // Drawing all five anew on any repeat makes every set of five different
    // numbers, in every order, equally likely.
    while (hasRepeat()) {
        for (int& value : set)
            value = DrawNumber(random);
    }
    return set;
}

QString FormatSet(const LotoSet& set)
{
    QString text;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(u"  ");
        // A non-negative number stands after a space, the place of its sign.
        if (set[i] >= 0)
            text += QLatin1Char(' ');
        text += QString::number(set[i]);
    }
    return text;
}

LuckyResult LuckyNumber(RandomSource& random, const Clock& clock)
{
    const Ymd today = clock.TodayYmd();
    const float key = -static_cast<float>(today.year + today.month + today.day);
    const int number = numberFromRandom(random.RandomForKey(key));
    return LuckyResult{number, QString::number(number)};
}

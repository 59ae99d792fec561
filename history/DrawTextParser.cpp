/*
 * Reads six numbers out of free text in two passes: the first gathers the runs of digits with
 * their spelling, the second checks them. The count is judged first, then each number in turn for
 * range and repetition, and the first failure settles the outcome and the reason. The winning
 * numbers and the bonus are filled in only when nothing failed.
 */
#include "history/DrawTextParser.h"

#include <QList>
#include <array>

namespace {

// The value of a decimal digit, ASCII or full-width; -1 for any other character.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'０' && u <= u'９')
        return u - u'０';
    return -1;
}

struct FoundNumber {
    qint64 value = 0;  // kOutOfRangeValue when it had too many digits
    QString text;      // as written, for the reason
};

// Negative, so the range check refuses it like any other number below 1.
constexpr qint64 kTooLong = -1;

}  // namespace

DrawTextParse DrawTextParser::parse(QStringView text)
{
    QList<FoundNumber> numbers;
    // The loop head does not advance i: a separator steps over itself, and a digit run moves i to
    // its end.
    for (qsizetype i = 0; i < text.size();) {
        if (digitValue(text[i]) < 0) {
            ++i;
            continue;
        }
        FoundNumber number;
        qsizetype digits = 0;
        for (; i < text.size() && digitValue(text[i]) >= 0; ++i, ++digits) {
            // The spelling keeps one digit more than the value uses. A run of 12 digits is shown
            // as its first ten and an ellipsis, while the value stops growing after nine.
            if (number.text.size() < kMaxDigits + 1)
                number.text += text[i];
            if (digits < kMaxDigits)
                number.value = number.value * 10 + digitValue(text[i]);
        }
        if (digits > kMaxDigits) {
            number.value = kTooLong;
            number.text += QStringLiteral(u"…");
        }
        numbers.append(number);
        // More numbers than can be taken are counted, not kept.
        if (numbers.size() > kNumbersInText)
            break;
    }

    DrawTextParse result;
    result.found = static_cast<int>(numbers.size());
    if (numbers.size() < kNumbersInText) {
        result.outcome = DrawTextParse::Outcome::TooFewNumbers;
        result.reason = numbers.isEmpty()
                            ? QStringLiteral(u"数字がありません。1から31までの数字を6個（当選番号5個とボーナス数字）入れてください。")
                            : QStringLiteral(u"数字が%1個しかありません。1から31までの数字を6個（当選番号5個とボーナス数字）入れてください。")
                                  .arg(numbers.size());
        return result;
    }
    if (numbers.size() > kNumbersInText) {
        result.outcome = DrawTextParse::Outcome::TooManyNumbers;
        result.reason = QStringLiteral(u"数字が多すぎます。1から31までの数字を6個（当選番号5個とボーナス数字）だけ入れてください。");
        return result;
    }
    std::array<bool, kLotoMax + 1> seen{};
    for (const FoundNumber& number : numbers) {
        // This must come before the lookup in seen, which has slots only up to kLotoMax.
        if (number.value < kLotoMin || number.value > kLotoMax) {
            result.outcome = DrawTextParse::Outcome::OutOfRange;
            result.reason = QStringLiteral(u"「%1」は1から31までの数字ではありません。").arg(number.text);
            return result;
        }
        // Values are compared, not spellings, so "05" after "5" counts as a repeat.
        if (seen[static_cast<std::size_t>(number.value)]) {
            result.outcome = DrawTextParse::Outcome::Repeated;
            result.reason = QStringLiteral(u"%1が2回あります。6個の数字はすべて違う数字にしてください。").arg(number.value);
            return result;
        }
        seen[static_cast<std::size_t>(number.value)] = true;
    }
    result.outcome = DrawTextParse::Outcome::Taken;
    for (std::size_t k = 0; k < result.winning.size(); ++k)
        result.winning[k] = static_cast<int>(numbers[static_cast<qsizetype>(k)].value);
    result.bonus = static_cast<int>(numbers.last().value);
    return result;
}

#pragma once

#include "predict/DrawEngine.h"

#include <QString>
#include <QStringView>

// What a text given as a draw's numbers (typed, or pasted from the operator's page)
// was taken as.
struct DrawTextParse {
    enum class Outcome {
        Taken,
        TooFewNumbers,   // fewer than six numbers
        TooManyNumbers,  // more than six numbers
        OutOfRange,      // a number below 1 or above 31
        Repeated,        // a number twice
    };

    Outcome outcome = Outcome::TooFewNumbers;
    LotoSet winning{};  // Taken: the first five numbers
    int bonus = 0;      // Taken: the sixth
    int found = 0;      // how many numbers the text holds (counted up to one more than six)
    QString reason;     // not Taken: why, in Japanese, naming the number where one is at fault

    bool isTaken() const { return outcome == Outcome::Taken; }
};

// Finds the numbers in a text. A number is a run of decimal digits, ASCII or
// full-width (０-９), taken whole: "第1234回" holds the number 1234, "05" is 5. Any
// other character separates numbers, so "01,02/03 04　05 (06)" holds six. A text
// holding exactly six numbers, each 1..31 and all different, is taken: the first five
// are the winning numbers, the sixth the bonus.
class DrawTextParser {
public:
    static constexpr int kNumbersInText = kSetSize + 1;
    // Digits beyond this make a number out of range without being read further.
    static constexpr int kMaxDigits = 9;

    static DrawTextParse parse(QStringView text);
};

#pragma once

#include <QString>
#include <QStringView>

// What a profile field does with each character typed into it: the values are
// digits with an optional full stop, and Enter moves on to the next field.
namespace KeyRule {

enum class Action {
    Pass,            // the field receives the character
    Discard,         // the character is dropped; the focus stays
    DiscardAndNext,  // the character is dropped; the focus moves to the next field
};

inline constexpr int kEnter = 13;
inline constexpr int kBackspace = 8;
inline constexpr int kFullStop = 46;
inline constexpr char16_t kFullWidthZero = u'\uFF10';
inline constexpr char16_t kFullWidthFullStop = u'\uFF0E';
inline constexpr char16_t kIdeographicFullStop = u'\u3002';

// The rule for one typed character code (UTF-16 code unit or any other int).
Action forChar(int code);

// Whether text arriving by other ways (paste, drop, input method) may keep `c`:
// only the ASCII digits and the full stop.
bool admits(QChar c);
// `text` without the characters that admits() refuses.
QString filter(QStringView text);

// Whether `c` is what an input method types for a digit or a full stop: a full-width
// digit (U+FF10 to U+FF19), the full-width full stop (U+FF0E) or the ideographic one
// (U+3002). They are refused like every other character; a user is told why apart.
bool isFullWidthForm(QChar c);

}  // namespace KeyRule

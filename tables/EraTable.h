#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Western years 1901 to 2002 against the Japanese era calendar, as 61 rows of text:
// blocks of five rows with two years each (left 1901 to 1951, right 1952 to 2002),
// separated by empty rows.
namespace EraTable {

inline constexpr int kRowCount = 61;
inline constexpr int kFirstLeftYear = 1901;
inline constexpr int kRightYearOffset = 51;  // right year of a row = left year + 51

// Rows 5, 11, ..., 59 (row + 1 a multiple of 6) are empty separators.
bool isSeparator(int row);
// Western year of the left half of a non-separator row; the right half is 51 later.
int leftYear(int row);
// Era year of a Western year (1901 to 2002), counted from the era's first year as 1.
int eraYear(int year);
// Name of the era of a Western year (1901 to 2002), e.g. 1912 -> "大正".
QString eraName(int year);
// A Western year as read aloud with its era: "明治３４年　西暦１９０１年", the first
// year of an era "大正元年　西暦１９１２年".
QString yearReading(int year);
// Both years of row i with their eras, "<left>、<right>"; empty for a separator. The
// rows themselves name the eras only in row 0 and at an era's start.
QString rowReading(int row);
// A number in full-width digits without leading zeros, e.g. 34 -> "３４".
QString fullWidthNumber(int value);
// A gap written as tokens: "nI" is n ideographic spaces, "ns" n ASCII spaces, a count
// of one may be left out ("7I s" = seven ideographic spaces and one space).
QString expandGap(QStringView tokens);

// Text of row i (0 to 60); separator rows are empty.
QString rowText(int row);
QStringList rows();
// The text box content: for each row one ASCII space, the row, CR LF.
QString boxText();

}  // namespace EraTable

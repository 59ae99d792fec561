/*
 * Builds the text rows of a table that sets 1901 to 2002 against Japanese era years, and reads the
 * same years out as phrases. rowText is the centre: separators and rows outside the table come
 * back empty, the rows in kWholeRows are copied as they stand, and the rest are put together by
 * plainRow from computed years and the gaps that gapsOf finds. rows and boxText only gather its
 * results. No function changes shared state, so they can be called in any order.
 */
#include "tables/EraTable.h"

#include <array>

namespace EraTable {
namespace {

// Rows whose text is fixed as a whole: the labelled first row and the rows in which
// an era begins (Taisho 1912, Showa 1926, Heisei 1989).
struct WholeRow {
    int row;
    const char16_t* text;
};
constexpr std::array<WholeRow, 4> kWholeRows{{
    {0, u"明治　３４年　　西暦　１９０１年　　　　昭和　２７年　　西暦　１９５２年"},
    {13, u"大正　　元年 　　　 　 １９１２年　　　　　　　　３８　　　　　　　 １９６３"},
    {30, u"昭和　　元年　　　　　 １９２６年　　　　　　　  ５２　　　　　　   １９７７"},
    {44, u"　　　　１３　　　　　　　 １９３８　　　　　 平成　　元年　　　　　 １９８９年"},
}};

// The four gaps of a plain row: before the left era year, before the left Western
// year, before the right era year, before the right Western year.
struct Gaps {
    const char16_t* g0;
    const char16_t* g1;
    const char16_t* g2;
    const char16_t* g3;
};
struct GapRange {
    int firstRow;
    int lastRow;
    Gaps gaps;
};
constexpr Gaps kCommon{u"4I", u"7I s", u"9I s", u"7I s"};
// Together with kWholeRows and the separators, these ranges cover rows 0 to 60 without overlap. A
// plain row missing here would come out empty in rowText.
constexpr std::array<GapRange, 21> kGapRanges{{
    {1, 2, kCommon},
    {3, 3, {u"4I", u"7I s", u"8I s I", u"7I s"}},
    {4, 4, kCommon},
    {6, 10, kCommon},
    {12, 12, {u"3I 2s", u"7I s", u"9I s", u"7I s"}},
    {14, 15, {u"5I", u"5I 3s I", u"9I s", u"7I s"}},
    {16, 16, {u"5I", u"5I 3s I", u"8I 3s", u"7I s"}},
    {18, 20, {u"5I", u"5I 3s I", u"8I s I", u"6I s I"}},
    {21, 22, {u"5I", u"6I s I", u"8I s I", u"6I s I"}},
    {24, 27, {u"4I", u"6I s I", u"8I s I", u"6I s I"}},
    {28, 28, kCommon},
    {31, 34, {u"5I", u"7I s", u"8I s I", u"7I s"}},
    {36, 39, {u"5I", u"7I s", u"8I s I", u"5I s 2I"}},
    {40, 40, {u"4I", u"7I s", u"8I s I", u"5I s 2I"}},
    {42, 43, kCommon},
    {45, 46, {u"4I", u"7I s", u"10I s", u"5I 5s"}},
    {48, 48, {u"4I", u"7I s", u"10I s", u"5I 5s"}},
    {49, 52, {u"4I", u"7I s", u"10I s", u"7I s"}},
    {54, 54, {u"4I", u"7I s", u"10I s", u"7I s"}},
    {55, 58, kCommon},
    {60, 60, kCommon},
}};

// First Western year of each era in the table, with the year before its first year.
struct Era {
    int firstYear;
    int yearZero;
    const char16_t* name;
};
constexpr std::array<Era, 4> kEras{{
    {1868, 1867, u"明治"},
    {1912, 1911, u"大正"},
    {1926, 1925, u"昭和"},
    {1989, 1988, u"平成"},
}};

constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kFullWidthZero = u'\uFF10';

const Gaps* gapsOf(int row)
{
    for (const GapRange& range : kGapRanges) {
        if (row >= range.firstRow && row <= range.lastRow)
            return &range.gaps;
    }
    return nullptr;
}

// Row 1 has the years 1902 and 1953, so its four numbers are 35, 1902, 28 and 1953.
QString plainRow(int row, const Gaps& gaps)
{
    const int left = leftYear(row);
    const int right = left + kRightYearOffset;
    return expandGap(gaps.g0) + fullWidthNumber(eraYear(left)) + expandGap(gaps.g1) + fullWidthNumber(left)
         + expandGap(gaps.g2) + fullWidthNumber(eraYear(right)) + expandGap(gaps.g3) + fullWidthNumber(right);
}

}  // namespace

bool isSeparator(int row)
{
    return (row + 1) % 6 == 0;
}

// One year is taken off for each separator already passed: row 6 gives 1901 + 6 - 1 = 1906, and
// row 60 gives 1901 + 60 - 10 = 1951.
int leftYear(int row)
{
    return kFirstLeftYear + row - row / 6;
}

namespace {

// The last era that has begun wins, so kEras must stay in ascending order: 1912 meets both 1868
// and 1912 and ends at the second. A year before 1868 falls back to the first entry.
const Era& eraOf(int year)
{
    const Era* found = &kEras.front();
    for (const Era& era : kEras) {
        if (year >= era.firstYear)
            found = &era;
    }
    return *found;
}

}  // namespace

int eraYear(int year) { return year - eraOf(year).yearZero; }

QString eraName(int year) { return QString::fromUtf16(eraOf(year).name); }

QString yearReading(int year)
{
    const int inEra = eraYear(year);
    const QString era = inEra == 1 ? QStringLiteral(u"元年") : fullWidthNumber(inEra) + u'年';
    return eraName(year) + era + QChar(kIdeographicSpace) + QStringLiteral(u"西暦") + fullWidthNumber(year) + u'年';
}

QString rowReading(int row)
{
    // A separator must be caught before leftYear, which would give row 5 the year 1906 that
    // belongs to row 6.
    if (row < 0 || row >= kRowCount || isSeparator(row))
        return QString();
    const int left = leftYear(row);
    return yearReading(left) + QStringLiteral(u"、") + yearReading(left + kRightYearOffset);
}

QString fullWidthNumber(int value)
{
    QString text = QString::number(value);
    for (QChar& c : text) {
        if (c >= u'0' && c <= u'9')
            c = QChar(static_cast<char16_t>(kFullWidthZero + (c.unicode() - u'0')));
    }
    return text;
}

QString expandGap(QStringView tokens)
{
    QString gap;
    // Skipping empty parts leaves each token at least its letter, so chopped and back are valid.
    // "5I 3s I" becomes five ideographic spaces, three ASCII spaces and one more ideographic
    // space.
    for (QStringView token : tokens.split(u' ', Qt::SkipEmptyParts)) {
        const QStringView countText = token.chopped(1);
        const int count = countText.isEmpty() ? 1 : countText.toInt();
        gap += QString(count, token.back() == u'I' ? QChar(kIdeographicSpace) : QChar(u' '));
    }
    return gap;
}

QString rowText(int row)
{
    if (row < 0 || row >= kRowCount || isSeparator(row))
        return QString();
    for (const WholeRow& whole : kWholeRows) {
        if (whole.row == row)
            return QString::fromUtf16(whole.text);
    }
    const Gaps* gaps = gapsOf(row);
    return gaps ? plainRow(row, *gaps) : QString();
}

QStringList rows()
{
    QStringList rows;
    rows.reserve(kRowCount);
    for (int row = 0; row < kRowCount; ++row)
        rows.append(rowText(row));
    return rows;
}

QString boxText()
{
    QString text;
    for (const QString& row : rows())
        text += QChar(u' ') + row + QStringLiteral("\r\n");
    return text;
}

}  // namespace EraTable

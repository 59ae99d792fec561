#include "profile/ProfileFormat.h"

namespace ProfileFormat {

namespace {
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr QByteArrayView kLineEnd("\r\n");
}  // namespace

QByteArray format(const ProfileTexts& values)
{
    QByteArray line;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0)
            line += kComma;
        line += kQuote;
        line += values[k].toUtf8();
        line += kQuote;
    }
    line += kLineEnd;
    return line;
}

ParseResult parse(QByteArrayView bytes)
{
    // Only the first line counts, and never more of it than the bound.
    QByteArrayView line = bytes.first(std::min(bytes.size(), kMaxLineBytes));
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == kCr || line[i] == kLf) {
            line = line.first(i);
            break;
        }
    }

    // Each field is a double quote, the value, a double quote; a comma separates
    // fields. Anything else ends reading with the fields read so far; whatever
    // follows field 8 is not read.
    ParseResult result;
    qsizetype pos = 0;
    for (std::size_t k = 0; k < result.values.size(); ++k) {
        if (k > 0) {
            if (pos >= line.size() || line[pos] != kComma)
                break;
            ++pos;
        }
        if (pos >= line.size() || line[pos] != kQuote)
            break;
        const qsizetype close = line.indexOf(kQuote, pos + 1);
        if (close < 0)
            break;
        result.values[k] = QString::fromUtf8(line.sliced(pos + 1, close - pos - 1));
        result.fieldsRead = static_cast<int>(k) + 1;
        pos = close + 1;
    }
    return result;
}

}  // namespace ProfileFormat

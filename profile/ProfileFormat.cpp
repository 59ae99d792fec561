#include "profile/ProfileFormat.h"

#include <QStringDecoder>

namespace ProfileFormat {

namespace {
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr QByteArrayView kLineEnd("\r\n");
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// UTF-8 to text, keeping a U+FEFF at the start of a value (QString::fromUtf8 drops it).
QString decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Outside quotes NUL counts as a blank: a file whose end the system filled with zero
// bytes (after a crash) holds no value there.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

QByteArrayView trimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}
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
    if (line.startsWith(kByteOrderMark))
        line = line.sliced(kByteOrderMark.size());

    ParseResult result;
    if (line.isEmpty())
        return result;
    // `pos` stands at the start of a field: the line's start or just after a comma.
    qsizetype pos = 0;
    for (std::size_t k = 0; k < result.values.size(); ++k) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        qsizetype next;  // the comma after the field, or -1 at the line end
        if (pos < line.size() && line[pos] == kQuote) {
            const qsizetype close = line.indexOf(kQuote, pos + 1);
            if (close < 0)
                break;
            result.values[k] = decodeUtf8(line.sliced(pos + 1, close - pos - 1));
            next = line.indexOf(kComma, close + 1);
        } else {
            next = line.indexOf(kComma, pos);
            const qsizetype end = next < 0 ? line.size() : next;
            result.values[k] = decodeUtf8(trimBlanks(line.sliced(pos, end - pos)));
        }
        result.fieldsRead = static_cast<int>(k) + 1;
        if (next < 0)
            break;
        pos = next + 1;
    }
    return result;
}

}  // namespace ProfileFormat

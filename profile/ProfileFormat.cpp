#include "profile/ProfileFormat.h"

#include "profile/Cp932.h"

#include <QStringDecoder>

namespace ProfileFormat {

namespace {
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr QByteArrayView kLineEnd("\r\n");
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LEByteOrderMark("\xFF\xFE");
constexpr QByteArrayView kUtf16BEByteOrderMark("\xFE\xFF");
// The most bytes UTF-8 takes for one character.
constexpr qsizetype kMaxUtf8SequenceBytes = 4;

using Decode = QString (*)(QByteArrayView);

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

// The index of the first CR or LF, or -1.
qsizetype lineEndIn(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kCr || bytes[i] == kLf)
            return i;
    }
    return -1;
}

qsizetype lineEndIn(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return i;
    }
    return -1;
}

// How many bytes at the end of `line` begin a UTF-8 character that the bound cut
// short: 0 when the last character is complete (or the bytes are no UTF-8 at all).
qsizetype incompleteTail(QByteArrayView line)
{
    for (qsizetype k = 1; k < kMaxUtf8SequenceBytes && k <= line.size(); ++k) {
        const auto byte = static_cast<unsigned char>(line[line.size() - k]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: the character began further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        return length > k ? k : 0;
    }
    return 0;
}

// Reads the fields of one line (without its line end), each value decoded by `decode`.
// The line's bytes are split on ASCII quotes, commas and blanks alone, which none of
// the encodings read through here uses inside a character.
void readFields(QByteArrayView line, Decode decode, ParseResult& result)
{
    if (line.isEmpty())
        return;
    // `pos` stands at the start of a field: the line's start or just after a comma.
    qsizetype pos = 0;
    for (std::size_t k = 0; k < result.values.size(); ++k) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        qsizetype next;  // the comma after the field, or -1 at the line end
        if (pos < line.size() && line[pos] == kQuote) {
            const qsizetype close = line.indexOf(kQuote, pos + 1);
            if (close < 0) {
                // The closing quote of a cut line lies beyond what was read: the field
                // holds what was; in a whole line the quote is left open.
                if (result.line == LineRead::Cut) {
                    result.values[k] = decode(line.sliced(pos + 1));
                    result.fieldsRead = static_cast<int>(k) + 1;
                }
                break;
            }
            result.values[k] = decode(line.sliced(pos + 1, close - pos - 1));
            next = line.indexOf(kComma, close + 1);
        } else {
            next = line.indexOf(kComma, pos);
            const qsizetype end = next < 0 ? line.size() : next;
            result.values[k] = decode(trimBlanks(line.sliced(pos, end - pos)));
        }
        result.fieldsRead = static_cast<int>(k) + 1;
        if (next < 0)
            break;
        pos = next + 1;
    }
}

// A line led by a UTF-16 byte-order mark; `head` holds the bytes within the bound.
ParseResult parseUtf16(QByteArrayView head, bool moreFollows, Encoding encoding)
{
    ParseResult result;
    result.encoding = encoding;
    QByteArrayView body = head.sliced(kUtf16LEByteOrderMark.size());
    const QString text = QStringDecoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless)
                             .decode(body);
    qsizetype end = lineEndIn(text);
    if (end < 0) {
        end = text.size();
        if (moreFollows) {
            result.line = LineRead::Cut;
            // The bound may halve the last code unit, which is then no character.
            if (body.size() % 2 != 0 && end > 0)
                --end;
        } else if (body.size() % 2 != 0) {
            // An odd last byte is half a code unit: U+FFFD stands for it.
            result.decoding = Decoding::Replaced;
        }
    }
    // The fields are found in the UTF-8 form of the line, which keeps every quote,
    // comma and blank where it was.
    readFields(QStringView(text).first(end).toUtf8(), decodeUtf8, result);
    return result;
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

std::optional<Unwritable> findUnwritable(const ProfileTexts& values)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        const QString& value = values[k];
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            bool carried = c != u'"' && c != u'\r' && c != u'\n' && c != u'\0';
            if (c.isHighSurrogate())
                carried = i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
            else if (c.isLowSurrogate())
                carried = i > 0 && value.at(i - 1).isHighSurrogate();
            if (!carried)
                return Unwritable{static_cast<int>(k), i};
        }
    }
    return std::nullopt;
}

ParseResult parse(QByteArrayView bytes)
{
    // Only the first line counts, and never more of it than the bound.
    QByteArrayView head = bytes.first(std::min(bytes.size(), kMaxLineBytes));
    const bool moreFollows = bytes.size() > kMaxLineBytes;
    if (head.startsWith(kUtf16LEByteOrderMark))
        return parseUtf16(head, moreFollows, Encoding::Utf16LE);
    if (head.startsWith(kUtf16BEByteOrderMark))
        return parseUtf16(head, moreFollows, Encoding::Utf16BE);

    ParseResult result;
    QByteArrayView line = head;
    const qsizetype end = lineEndIn(line);
    if (end >= 0)
        line = line.first(end);
    else if (moreFollows)
        result.line = LineRead::Cut;
    if (line.startsWith(kByteOrderMark))
        line = line.sliced(kByteOrderMark.size());

    // A character that the bound cut in two is left out, so that the rest still
    // counts as UTF-8.
    const qsizetype tail = result.line == LineRead::Cut ? incompleteTail(line) : 0;
    if (line.chopped(tail).isValidUtf8()) {
        readFields(line.chopped(tail), decodeUtf8, result);
    } else {
        result.encoding = Encoding::Cp932;
        readFields(line, decodeCp932, result);
        // Code page 932 has no U+FFFD of its own: each one stands for bytes it lacks.
        for (int k = 0; k < result.fieldsRead; ++k) {
            if (result.values[static_cast<std::size_t>(k)].contains(QChar::ReplacementCharacter))
                result.decoding = Decoding::Replaced;
        }
    }
    return result;
}

}  // namespace ProfileFormat

/*
 * Turns the bytes of a file into a list of draws and a list of refused lines. The bytes are
 * decoded as a whole and cut at line feeds; each line is then normalised, searched for a date and,
 * from the end of that date on, handed to DrawTextParser. A bad line costs only itself, since the
 * loop notes the reason and goes on. The text for the user is built from the finished lists.
 */
#include "history/DrawCsvImport.h"

#include "history/DrawTextParser.h"
#include "profile/Cp932.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr QStringView kReportLineBreak = u"\r\n";

// A date anywhere in a line, after full-width forms are made ASCII: 2024/05/01,
// 2024-5-1, 2024.05.01, 2024年5月1日 or 20240501. What stands before it (a draw's
// round, say) is passed over; the numbers follow it.
const QRegularExpression& datePattern()
{
    // Groups 1 to 3 hold year, month and day of the separated forms, groups 4 to 6 those of the
    // eight-digit form. The digit checks at both ends refuse a date cut out of a longer number:
    // 120240501 gives no match.
    static const QRegularExpression pattern(
        QStringLiteral(u"(?<![0-9])(?:([0-9]{4})\\s*[/.\\-年]\\s*([0-9]{1,2})\\s*[/.\\-月]\\s*([0-9]{1,2})\\s*日?"
                       u"|([0-9]{4})([0-9]{2})([0-9]{2}))(?![0-9])"));
    return pattern;
}

QString decodeFile(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        return QString::fromUtf8(bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp932(bytes);
}

QString shown(const QString& line)
{
    if (line.size() <= DrawCsvImport::kMaxShownLineChars)
        return line;
    return line.left(DrawCsvImport::kMaxShownLineChars) + QStringLiteral(u"…");
}

}  // namespace

QString DrawCsvReport::text(const QString& fileName) const
{
    QStringList lines;
    lines << QStringLiteral(u"%1 から抽選結果を %2 件取り込みました。").arg(fileName).arg(taken.size());
    if (!refused.isEmpty()) {
        lines << QStringLiteral(u"取り込まなかった行が %1 行あります。").arg(refused.size());
        for (const RefusedLine& line : refused) {
            // Line number 0 marks a refusal of the whole file, which has no line to quote.
            if (line.lineNumber > 0)
                lines << QStringLiteral(u"%1 行目: %2　（%3）").arg(line.lineNumber).arg(line.reason, line.text);
            else
                lines << line.reason;
        }
    }
    return lines.join(kReportLineBreak);
}

DrawCsvReport DrawCsvImport::parse(QByteArrayView bytes)
{
    DrawCsvReport report;
    // Tested before decoding, so an oversized file is never expanded into text.
    if (bytes.size() > kMaxFileBytes) {
        report.refused.append(RefusedLine{0, QString(),
                                          QStringLiteral(u"ファイルが大きすぎます（%1 MiB まで）。")
                                              .arg(kMaxFileBytes / (1024 * 1024))});
        return report;
    }
    const QStringList lines = decodeFile(bytes).split(u'\n');
    QHash<QDate, int> lineOfDate;
    bool seenLine = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int lineNumber = static_cast<int>(i + 1);
        if (line.trimmed().isEmpty())
            continue;
        const bool first = !seenLine;
        seenLine = true;
        // The pattern and its digit classes need ASCII forms; the line itself stays as read for
        // the report.
        const QString plain = line.normalized(QString::NormalizationForm_KC);
        const QRegularExpressionMatch found = datePattern().match(plain);
        if (!found.hasMatch()) {
            if (first) {
                report.headerSkipped = true;
                continue;
            }
            report.refused.append(RefusedLine{lineNumber, shown(line), QStringLiteral(u"日付がありません。")});
            continue;
        }
        // For 20240501 group 1 is empty, so the parts come from groups 4, 5 and 6.
        const int base = found.capturedLength(1) > 0 ? 1 : 4;
        const QDate date(found.captured(base).toInt(), found.captured(base + 1).toInt(),
                         found.captured(base + 2).toInt());
        // The pattern only counts digits, so 2024/02/30 gets this far and is refused here.
        if (!date.isValid()) {
            report.refused.append(RefusedLine{lineNumber, shown(line),
                                              QStringLiteral(u"「%1」は正しい日付ではありません。").arg(found.captured(0))});
            continue;
        }
        const DrawTextParse numbers = DrawTextParser::parse(QStringView(plain).sliced(found.capturedEnd(0)));
        if (!numbers.isTaken()) {
            report.refused.append(RefusedLine{lineNumber, shown(line), numbers.reason});
            continue;
        }
        if (const auto earlier = lineOfDate.constFind(date); earlier != lineOfDate.cend()) {
            report.refused.append(RefusedLine{lineNumber, shown(line),
                                              QStringLiteral(u"同じ抽選日が %1 行目にもあります。").arg(*earlier)});
            continue;
        }
        // Noted only once the line is taken, so a line refused for its numbers does not block a
        // later good line of the same date.
        lineOfDate.insert(date, lineNumber);
        Draw draw;
        draw.date = date;
        draw.winning = numbers.winning;
        draw.bonus = numbers.bonus;
        report.taken.append(draw);
    }
    return report;
}

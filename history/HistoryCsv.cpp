/*
 * Writes kept runs as CSV, one row for each run. field() gives the text of one column, fields()
 * gathers a row from it, and line() quotes, joins and encodes the result. The byte-order mark
 * comes with head(), so that belongs once at the start of the output, before the rows.
 */
#include "history/HistoryCsv.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLineEnd[] = "\r\n";
// The fields of a row, in the order of headers().
constexpr int kWhenField = 0;
constexpr int kModeField = 1;
constexpr int kFirstSetField = 2;
// The later positions follow from kSetsPerRun: with three sets they fill columns 2 to 4, this is
// 5, the check is 6 and a row has 7 fields. headers() lists its titles by hand and must be kept in
// step.
constexpr int kLuckyField = kFirstSetField + kSetsPerRun;
constexpr int kCheckField = kLuckyField + 1;
constexpr int kFieldCount = kCheckField + 1;

QByteArray line(const QStringList& fields)
{
    QStringList quotedFields;
    quotedFields.reserve(fields.size());
    for (const QString& field : fields)
        quotedFields << HistoryCsv::quoted(field);
    return quotedFields.join(u',').toUtf8() + kLineEnd;
}

}  // namespace

QStringList HistoryCsv::headers()
{
    return {QStringLiteral(u"日時"), QStringLiteral(u"操作方法"), QStringLiteral(u"１組"), QStringLiteral(u"２組"),
            QStringLiteral(u"３組"), QStringLiteral(u"ラッキー数字"), QStringLiteral(u"照合")};
}

QString HistoryCsv::whenText(const QDateTime& when)
{
    return when.toString(QStringLiteral(u"yyyy/MM/dd HH:mm:ss"));
}

QStringList HistoryCsv::fields(const KeptRun& run, const RunCheck& check)
{
    QStringList result;
    for (int column = 0; column < kFieldCount; ++column)
        result << field(run, check, column);
    return result;
}

QString HistoryCsv::field(const KeptRun& run, const RunCheck& check, int column)
{
    if (column == kWhenField)
        return whenText(run.when);
    if (column == kModeField)
        return KeptRun::modeText(run.mode);
    if (column >= kFirstSetField && column < kFirstSetField + kSetsPerRun)
        return KeptRun::setText(run.sets.at(static_cast<std::size_t>(column - kFirstSetField))).trimmed();
    if (column == kLuckyField)
        return QString::number(run.luckyNumber);
    if (column == kCheckField)
        return check.text();
    // A column outside the row gives a null string, not an error.
    return QString();
}

QByteArray HistoryCsv::head()
{
    return QByteArray(kByteOrderMark) + line(headers());
}

QByteArray HistoryCsv::row(const KeptRun& run, const RunCheck& check)
{
    return line(fields(run, check));
}

QString HistoryCsv::quoted(const QString& field)
{
    QString text = field;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
    text.replace(u'"', QStringLiteral(u"\"\""));
    return u'"' + text + u'"';
}

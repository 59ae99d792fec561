#include "history/HistoryCsv.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLineEnd[] = "\r\n";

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
    QStringList result{whenText(run.when), KeptRun::modeText(run.mode)};
    for (const LotoSet& set : run.sets)
        result << KeptRun::setText(set).trimmed();
    result << QString::number(run.luckyNumber) << check.text();
    return result;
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
    text.replace(u'"', QStringLiteral(u"\"\""));
    return u'"' + text + u'"';
}

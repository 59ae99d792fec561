/*
 * Moves data between the history and files the user picks. The export reads the draws once, then
 * fetches, checks and writes the runs page by page, so that a long history is never held in memory
 * as a whole. The import side only reads bytes and leaves their meaning to others.
 */
#include "history/HistoryFiles.h"

#include "history/DrawCsvImport.h"
#include "history/HistoryCsv.h"
#include "history/PrizeTier.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString failure(const QString& lead, const QString& path, const QString& systemText)
{
    QString text = lead + QStringLiteral(u"\r\n\r\n") + QDir::toNativeSeparators(path);
    if (!systemText.isEmpty())
        text += QStringLiteral(u"\r\n\r\n") + systemText;
    return text;
}

}  // namespace

HistoryFiles::Export HistoryFiles::exportRuns(HistoryStore& store, const QString& path, HistoryStore::RunColumn column,
                                              Qt::SortOrder order)
{
    Export result;
    const QString lead = QStringLiteral(u"履歴を書き出せませんでした。");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = failure(lead, path, file.errorString());
        return result;
    }
    const QList<Draw> draws = store.draws();
    bool written = file.write(HistoryCsv::head()) >= 0;
    const int total = store.runCount();
    // With 4500 runs the offsets are 0, 2000 and 4000; the last page holds 500 rows and ends the
    // loop.
    for (int offset = 0; written && offset < total; offset += kExportPageRows) {
        const QList<KeptRun> page = store.fetchRuns(offset, kExportPageRows, column, order);
        QByteArray bytes;
        for (const KeptRun& run : page)
            bytes += HistoryCsv::row(run, PrizeRule::check(run, PrizeRule::drawFor(run, draws)));
        written = file.write(bytes) == bytes.size();
        result.rows += static_cast<int>(page.size());
        if (page.size() < kExportPageRows)
            break;
    }
    // QSaveFile writes to a temporary file that replaces the target only in commit(). Returning
    // without a commit discards it and leaves an existing file untouched, hence no rows are
    // counted.
    if (!written || !file.commit()) {
        result.error = failure(lead, path, file.errorString());
        result.rows = 0;
    }
    return result;
}

std::optional<QByteArray> HistoryFiles::readDrawFile(const QString& path, QString* error)
{
    const QString lead = QStringLiteral(u"抽選結果のファイルを読めませんでした。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = failure(lead, path, file.errorString());
        return std::nullopt;
    }
    // The one byte past the limit tells a file that is too large from one of exactly the limit,
    // without reading the rest.
    const QByteArray bytes = file.read(DrawCsvImport::kMaxFileBytes + 1);
    if (bytes.size() > DrawCsvImport::kMaxFileBytes) {
        *error = failure(lead, path,
                         QStringLiteral(u"%1 MiB を超えるファイルは読みません。").arg(DrawCsvImport::kMaxFileBytes / (1024 * 1024)));
        return std::nullopt;
    }
    // A failed read can also return an empty array, so only error() tells it from an empty file.
    if (file.error() != QFileDevice::NoError) {
        *error = failure(lead, path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

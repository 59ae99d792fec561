#pragma once

#include "history/KeptRun.h"
#include "history/PrizeTier.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The history as a CSV file that Excel on a Japanese Windows opens as it is: UTF-8 with
// a byte-order mark, CR LF line ends, one header row, every field quoted.
class HistoryCsv {
public:
    // The columns, as the history window names them.
    static QStringList headers();  // 日時, 操作方法, １組, ２組, ３組, ラッキー数字, 照合
    // The texts of one row: the same as the history window's cells.
    static QStringList fields(const KeptRun& run, const RunCheck& check);
    // The text of field `column` (0 for 日時 ... 6 for 照合) of fields(); empty past them.
    static QString field(const KeptRun& run, const RunCheck& check, int column);
    // The date and time as the 日時 column shows it: "2024/05/01 12:34:56".
    static QString whenText(const QDateTime& when);

    // The start of the file: the byte-order mark and the header row.
    static QByteArray head();
    // One row with its CR LF.
    static QByteArray row(const KeptRun& run, const RunCheck& check);
    // A field quoted as CSV: in double quotes, a double quote inside doubled.
    static QString quoted(const QString& field);
};

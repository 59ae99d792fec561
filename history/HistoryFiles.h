#pragma once

#include "history/HistoryStore.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The files the history window writes and reads: the runs exported as CSV, and a
// file of past draws to import. Failures come back as one Japanese text that names
// the file and says why, then the system's own words.
class HistoryFiles {
public:
    static constexpr int kExportPageRows = 2000;

    struct Export {
        int rows = 0;
        QString error;  // empty when the whole file was written
    };

    // Writes every kept run, in the order given, as HistoryCsv lays it out; the file is
    // replaced whole or not at all.
    static Export exportRuns(HistoryStore& store, const QString& path,
                             HistoryStore::RunColumn column = HistoryStore::RunColumn::When,
                             Qt::SortOrder order = Qt::DescendingOrder);

    // The bytes of a draws file, at most DrawCsvImport::kMaxFileBytes; none, with the
    // reason in `error`, when it cannot be read or is larger.
    static std::optional<QByteArray> readDrawFile(const QString& path, QString* error);
};

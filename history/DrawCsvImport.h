#pragma once

#include "history/Draw.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// One line of an imported file that was not taken.
struct RefusedLine {
    int lineNumber = 0;  // from 1
    QString text;        // the line as read (cut to a readable length)
    QString reason;      // why, in Japanese

    bool operator==(const RefusedLine&) const = default;
};

struct DrawCsvReport {
    QList<Draw> taken;          // in file order
    QList<RefusedLine> refused; // in file order
    bool headerSkipped = false; // the first line was a header

    // The report shown after the import: how many lines were taken, and each refused
    // line with its number and reason; CR LF line breaks.
    QString text(const QString& fileName) const;
};

// Reads a file of past draws: one draw a line, a date then six numbers (five winning,
// then the bonus), separated by commas, tabs, semicolons or blanks, with or without
// quotes. UTF-8 (with or without a byte-order mark) or code page 932, decided for the
// whole file: a file that is valid UTF-8 is read as UTF-8. A first line without a date
// is a header and is skipped. Empty lines are passed over without a word. A date may be
// written 2024/05/01, 2024-05-01, 2024.05.01, 20240501 or 2024年5月1日 (full-width forms
// too); what stands before it on the line (a round number, say) is passed over, and what
// follows it must hold the six numbers by DrawTextParser's rules. A date that an earlier
// line already gave is refused (one draw per day).
class DrawCsvImport {
public:
    // A file larger than this is refused whole (the report says so).
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxShownLineChars = 80;

    static DrawCsvReport parse(QByteArrayView bytes);
};

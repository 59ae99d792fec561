// libFuzzer target for the import of past draws: any bytes as a file.
//
// The contract checked: every draw taken can be kept (a valid date, six different
// numbers 1..31), no date is taken twice, each refused line is a line of the file with a
// reason, in file order, and no line is both taken and refused; the draws taken, written
// back as a file, import as exactly those draws with nothing refused.

#include "history/DrawCsvImport.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "fuzz_drawcsv: contract broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        broken(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const DrawCsvReport report = DrawCsvImport::parse(bytes);

    const qsizetype lines = bytes.count('\n') + 1;
    check(report.taken.size() + report.refused.size() <= lines, "more outcomes than lines");
    QSet<QDate> dates;
    for (const Draw& draw : report.taken) {
        check(draw.isValid(), "a draw taken that cannot be kept");
        check(!dates.contains(draw.date), "a date taken twice");
        dates.insert(draw.date);
    }
    int previous = 0;
    for (const RefusedLine& line : report.refused) {
        check(!line.reason.isEmpty(), "a line refused without a reason");
        const bool wholeFile = line.lineNumber == 0 && report.refused.size() == 1 && report.taken.isEmpty();
        check(wholeFile || (line.lineNumber > previous && line.lineNumber <= lines),
              "refused lines out of order or past the end");
        check(line.text.size() <= DrawCsvImport::kMaxShownLineChars + 1, "a refused line shown uncut");
        previous = line.lineNumber;
    }
    check(!report.text(QStringLiteral("f.csv")).isEmpty(), "an empty report");

    QByteArray written;
    for (const Draw& draw : report.taken) {
        written += draw.date.toString(QStringLiteral("yyyy/MM/dd")).toUtf8();
        for (const int n : draw.winning)
            written += ',' + QByteArray::number(n);
        written += ',' + QByteArray::number(draw.bonus) + "\r\n";
    }
    const DrawCsvReport again = DrawCsvImport::parse(written);
    check(again.refused.isEmpty() && again.taken == report.taken, "the draws written back import otherwise");
    return 0;
}

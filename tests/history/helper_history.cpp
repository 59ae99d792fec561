// Keeps one run in the history file FILE, as the program would at the end of a run, and
// prints what the store said, one "name value" a line:
//   kind <HistoryFault::Kind as a number>, report <0|1>, runs <runs in the file afterwards>
//   helper_history FILE
#include "history/HistoryStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_history FILE\n");
        return 2;
    }
    HistoryStore store(HistoryLocation{QString::fromLocal8Bit(argv[1]), HistoryLocation::Folder::Existing});
    KeptRun run;
    run.when = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    run.sets = {LotoSet{1, 2, 3, 4, 5}, LotoSet{6, 7, 8, 9, 10}, LotoSet{11, 12, 13, 14, 15}};
    run.luckyNumber = 7;
    const HistoryStatus status = store.keepRun(run);
    std::printf("kind %d\nreport %d\nruns %d\n", static_cast<int>(status.fault.kind), status.report ? 1 : 0,
                store.runCount());
    std::fprintf(stderr, "%s\n", qPrintable(status.fault.message));
    return 0;
}

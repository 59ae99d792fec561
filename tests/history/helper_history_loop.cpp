// Keeps runs in the history file FILE, forever, until killed. Prints "kept <id>" as soon
// as each save has returned; the first line also means that it is running.
//   helper_history_loop FILE
#include "history/HistoryStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_history_loop FILE\n");
        return 2;
    }
    HistoryStore store(HistoryLocation{QString::fromLocal8Bit(argv[1]), HistoryLocation::Folder::Existing});
    KeptRun run;
    run.when = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    run.luckyNumber = 7;
    for (int i = 0;; ++i) {
        for (int k = 0; k < kSetsPerRun; ++k)
            run.sets[static_cast<std::size_t>(k)] = LotoSet{1 + (i + k) % 27, 28, 29, 30, 31};
        const HistoryStatus status = store.keepRun(run);
        if (!status.ok()) {
            std::fprintf(stderr, "keeping failed: %s\n", qPrintable(status.fault.message));
            return 1;
        }
        std::printf("kept %lld\n", static_cast<long long>(status.id));
        std::fflush(stdout);
    }
}

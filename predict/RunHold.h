#pragma once

#include <QPointer>

class RouletteRun;

// Holds a run for as long as it lives: made when a message box opens over the
// run's window, gone when it closes. The run may end or be deleted meanwhile.
class RunHold {
public:
    explicit RunHold(RouletteRun& run);
    ~RunHold();
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

private:
    QPointer<RouletteRun> m_run;
};

/*
 * Pairs the run's hold() with one release(), skipped if the run is deleted first.
 */
#include "predict/RunHold.h"

#include "predict/RouletteRun.h"

RunHold::RunHold(RouletteRun& run) : m_run(&run) { run.hold(); }

RunHold::~RunHold()
{
    if (m_run)
        m_run->release();
}

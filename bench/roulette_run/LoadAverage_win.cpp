#include "LoadAverage.h"

// Windows keeps no load average; under Wine, bench/run_under_wine.py prints the host's.
QString LoadAverage::now()
{
    return QStringLiteral("none (Windows keeps no load average)");
}

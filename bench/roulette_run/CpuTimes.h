#pragma once

// The CPU time this process has used so far, all its threads together, in seconds.
// On Windows it is what the system counts for the process itself; under Wine that
// leaves out what the wine server does on the process's behalf (bench/README.md).
struct CpuTimes {
    double user = 0.0;
    double system = 0.0;

    double total() const { return user + system; }

    static CpuTimes ofThisProcess();
};

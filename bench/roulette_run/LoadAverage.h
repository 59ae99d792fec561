#pragma once

#include <QString>

// The machine's load average as the system reports it (three figures and the
// running and total tasks on Linux), or a word saying why there is none.
class LoadAverage {
public:
    static QString now();
};

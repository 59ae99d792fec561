#pragma once

#include "history/HistoryFault.h"

#include <QString>

// The Japanese message of a fault: what happened, the file (and where a file moved
// aside went), the reason, and the system's own words where there are any; CR LF line
// breaks. An empty text for None.
QString historyFaultMessage(const HistoryFault& fault);

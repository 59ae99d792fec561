/*
 * Gives the first line of /proc/loadavg without its newline, or "unknown" if it cannot be opened.
 */
#include "LoadAverage.h"

#include <QFile>

QString LoadAverage::now()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).trimmed();
}

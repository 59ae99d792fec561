#include "startup/PlatformTuning.h"

#include <QtGlobal>

PlatformTuning::PlatformTuning()
{
    if (!qEnvironmentVariableIsSet(kNoSharedMemory)) {
        qputenv(kNoSharedMemory, QByteArrayLiteral("1"));
        m_set.emplace_back(kNoSharedMemory);
    }
}

PlatformTuning::~PlatformTuning()
{
    for (const QByteArray& name : m_set)
        qunsetenv(name.constData());
}

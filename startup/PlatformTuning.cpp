/*
 * Sets one environment variable for the object's lifetime, and removes it only if the constructor
 * set it.
 */
#include "startup/PlatformTuning.h"

#include <QByteArray>
#include <QtGlobal>

PlatformTuning::PlatformTuning()
{
    if (!qEnvironmentVariableIsSet(kNoSharedMemory)) {
        qputenv(kNoSharedMemory, QByteArrayLiteral("1"));
        m_setNoSharedMemory = true;
    }
}

PlatformTuning::~PlatformTuning()
{
    if (m_setNoSharedMemory)
        qunsetenv(kNoSharedMemory);
}

/*
 * Takes the lock when constructed, keeping it only on First.
 */
#include "base/SingleInstance.h"

// take() fills m_lock, so m_lock must be declared before m_result.
SingleInstance::SingleInstance(const QString& lockDir) : m_result(take(lockDir, m_lock))
{
    if (m_result != Result::First)
        m_lock.reset();
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::release()
{
    m_lock.reset();
}

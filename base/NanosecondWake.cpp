/*
 * Forwards arming and stopping to the platform's timer, if any, and turns its valid expiries into
 * timeout().
 */
#include "base/NanosecondWake.h"

#include "base/NanosecondWake_p.h"

NanosecondWake::NanosecondWake(QObject* parent) : QObject(parent), m_timer(Timer::create(this)) {}

// Defaulted here because deleting m_timer needs the complete Timer type.
NanosecondWake::~NanosecondWake() = default;

void NanosecondWake::start(qint64 ns)
{
    if (m_timer)
        m_timer->arm(ns);
}

void NanosecondWake::stop()
{
    if (m_timer)
        m_timer->disarm();
}

void NanosecondWake::fired()
{
    // takeExpiry() also consumes the expiry, so one arming emits at most once.
    if (m_timer && m_timer->takeExpiry())
        emit timeout();
}

#pragma once

#include "FakeClock.h"
#include "RecordingToolkit.h"
#include "ScriptedRandom.h"

#include "profile/ModMain.h"
#include "toolkit/AppServices.h"

// The services a window takes, every one a fake that a test drives: a toolkit
// that records what the window asks of it, a clock that moves only when told,
// a random source with scripted values, and the shared state. A window test
// derives from it beside QObject and hands m_services to the windows it makes.
class FakeServices {
protected:
    RecordingToolkit m_toolkit;
    FakeClock m_clock;
    ScriptedRandom m_random;
    ModMain m_modMain;
    AppServices m_services{m_toolkit, m_clock, m_random, m_modMain};
};

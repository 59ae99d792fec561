#pragma once

#include "base/NanosecondWake.h"

#include <memory>

// What each platform provides to NanosecondWake: one system timer, watched by the
// event loop, whose expiry reaches the owner's fired().
class NanosecondWake::Timer {
public:
    // The timer for `owner`, or null where the system has none finer than the event
    // loop's.
    static std::unique_ptr<Timer> create(NanosecondWake* owner);

    virtual ~Timer() = default;

    // Due `ns` from now (at the earliest moment the system allows when `ns` is not
    // positive); replaces an earlier arming and drops an expiry not yet taken.
    virtual void arm(qint64 ns) = 0;
    virtual void disarm() = 0;
    // Whether an expiry seen by the event loop belongs to the present arming: false
    // when a stop or a new arming came after it.
    virtual bool takeExpiry() = 0;

protected:
    // For the platform's create(): fired() is the owner's own.
    static void notifyOwner(NanosecondWake* owner) { owner->fired(); }
};

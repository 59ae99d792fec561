#pragma once

#include "base/Clock.h"
#include "ui/widgets/DigitLineEdit.h"

#include <QString>
#include <QtGlobal>

class Announcer;
class Toolkit;

// What a user is told when a field refuses input: the system's warning sound each
// time, and a short word of why, at most once a second, so that a held key or a
// burst of refused characters does not flood a screen reader.
class RefusalNotice {
public:
    static constexpr qint64 kMinGapNs = Clock::kNsPerSecond;  // between two words

    RefusalNotice(Toolkit& toolkit, const Clock& clock, Announcer& announcer);

    void refused(DigitLineEdit::Refusal why);

    // The word said for each kind of refusal.
    static QString wordFor(DigitLineEdit::Refusal why);

private:
    Toolkit& m_toolkit;
    const Clock& m_clock;
    Announcer& m_announcer;
    bool m_saidBefore = false;
    qint64 m_lastSaidNs = 0;
};

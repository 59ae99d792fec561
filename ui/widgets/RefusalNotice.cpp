/*
 * Beeps at each refused input and has the announcer say why, unless a word was said less than
 * kMinGapNs ago.
 */
#include "ui/widgets/RefusalNotice.h"

#include "base/Clock.h"
#include "toolkit/Toolkit.h"
#include "ui/widgets/Announcer.h"

namespace {
constexpr char16_t kOtherCharacterWord[] = u"数字だけ入力できます";
constexpr char16_t kFullWidthWord[] = u"半角数字で入力してください";
constexpr char16_t kTooLongWord[] = u"これ以上入力できません";
}  // namespace

RefusalNotice::RefusalNotice(Toolkit& toolkit, const Clock& clock, Announcer& announcer)
    : m_toolkit(toolkit), m_clock(clock), m_announcer(announcer)
{
}

QString RefusalNotice::wordFor(DigitLineEdit::Refusal why)
{
    switch (why) {
    case DigitLineEdit::Refusal::FullWidthCharacter: return QString::fromUtf16(kFullWidthWord);
    case DigitLineEdit::Refusal::TooLong: return QString::fromUtf16(kTooLongWord);
    case DigitLineEdit::Refusal::OtherCharacter: break;
    }
    return QString::fromUtf16(kOtherCharacterWord);
}

void RefusalNotice::refused(DigitLineEdit::Refusal why)
{
    m_toolkit.beep();
    const qint64 now = m_clock.monotonicNs();
    // Only a word that is said starts a new gap: refusals at 0, 0.6 and 1.2 s speak at 0 and 1.2.
    // m_saidBefore keeps a clock that starts near 0 from muting the first word.
    if (m_saidBefore && now - m_lastSaidNs < kMinGapNs)
        return;
    m_saidBefore = true;
    m_lastSaidNs = now;
    m_announcer.announce(wordFor(why));
}

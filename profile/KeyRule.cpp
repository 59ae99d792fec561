/*
 * Judges each character by itself and keeps no state, so a text such as "1..2" passes whole.
 */
#include "profile/KeyRule.h"

namespace KeyRule {

Action forChar(int code)
{
    if (code == kEnter)
        return Action::DiscardAndNext;
    // Backspace passes as a typed key, though admits() refuses it as a character of pasted text.
    if (code == kBackspace || code == kFullStop || (code >= '0' && code <= '9'))
        return Action::Pass;
    return Action::Discard;
}

bool admits(QChar c)
{
    const char16_t u = c.unicode();
    return u == kFullStop || (u >= u'0' && u <= u'9');
}

bool isFullWidthForm(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= kFullWidthZero && u <= kFullWidthZero + 9) || u == kFullWidthFullStop || u == kIdeographicFullStop;
}

QString filter(QStringView text)
{
    QString kept;
    // Characters are only dropped, so `kept` never outgrows this.
    kept.reserve(text.size());
    for (QChar c : text) {
        if (admits(c))
            kept.append(c);
    }
    return kept;
}

}  // namespace KeyRule

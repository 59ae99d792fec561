/*
 * Pairs each line's spoken words with the text the line held when they were given, and falls back
 * to the line's own text once the two differ.
 */
#include "ui/widgets/SpokenLinesEdit.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {
constexpr char16_t kFullWidthZero = u'\uFF10';
constexpr char16_t kFullWidthNine = u'\uFF19';
}  // namespace

SpokenLinesEdit::SpokenLinesEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void SpokenLinesEdit::setSpokenLines(const QStringList& spoken)
{
    // The box must hold its text before this call, since later edits are compared with what each
    // line holds now.
    m_spoken = spoken;
    m_shownWith.clear();
    for (int i = 0; i < spoken.size(); ++i)
        m_shownWith.append(document()->findBlockByNumber(i).text());
}

bool SpokenLinesEdit::isSpokenAsGiven(int line) const
{
    if (line < 0 || line >= m_spoken.size() || m_spoken.at(line).isEmpty())
        return false;
    const QTextBlock block = document()->findBlockByNumber(line);
    // Lines are matched by number, so after a line is inserted above, those whose text no longer
    // matches are read as shown.
    return block.isValid() && block.text() == m_shownWith.at(line);
}

QString SpokenLinesEdit::spokenLine(int line) const
{
    if (isSpokenAsGiven(line))
        return withAsciiDigits(m_spoken.at(line));
    return withAsciiDigits(document()->findBlockByNumber(line).text());
}

QString SpokenLinesEdit::withAsciiDigits(const QString& text)
{
    QString ascii = text;
    for (QChar& c : ascii) {
        if (c.unicode() >= kFullWidthZero && c.unicode() <= kFullWidthNine)
            c = QChar(u'0' + (c.unicode() - kFullWidthZero));
    }
    return ascii;
}

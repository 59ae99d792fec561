#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text box whose lines a screen reader reads in words of their own: the
// box shows its text exactly as set, and a reader gets, for each line that still holds
// what was set, the spoken line given for it (the era table's rows with their eras, say),
// and for any other line its text; either with full-width digits as ASCII digits,
// which a reader's find can match. Offsets a reader uses map to places in the box line by line.
class SpokenLinesEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SpokenLinesEdit(QWidget* parent = nullptr);

    // `spoken[i]` is read for line i while that line holds the text it holds now; an
    // empty entry leaves the line read as it is shown.
    void setSpokenLines(const QStringList& spoken);

    // What a reader gets for line `line` (0-based) as the box holds it now.
    QString spokenLine(int line) const;
    // Whether line `line` is read in its spoken words rather than as shown.
    bool isSpokenAsGiven(int line) const;

    // A text with each full-width digit as its ASCII digit; the length stays.
    static QString withAsciiDigits(const QString& text);

private:
    QStringList m_spoken;
    QStringList m_shownWith;  // each line's text when its spoken line was given
};

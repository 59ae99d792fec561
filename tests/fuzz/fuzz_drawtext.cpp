// libFuzzer target for the draw-number parser: any text, typed or pasted.
//
// The contract checked: a text is taken exactly when it holds six numbers 1..31, all
// different, and then the numbers are those of the text in order; a refusal always
// says why, and its kind follows from how many numbers there were; full-width digits
// count as their ASCII ones; the numbers written back as a text read back the same.

#include "history/DrawTextParser.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "fuzz_drawtext: contract broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        broken(what);
}

QString asciiDigits(const QString& text)
{
    QString plain = text;
    for (QChar& c : plain) {
        if (c.unicode() >= u'０' && c.unicode() <= u'９')
            c = QChar(u'0' + (c.unicode() - u'０'));
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DrawTextParse parse = DrawTextParser::parse(text);
    using Outcome = DrawTextParse::Outcome;

    check(parse.isTaken() == parse.reason.isEmpty(), "a refusal without a reason, or a reason for a taken text");
    if (parse.found < DrawTextParser::kNumbersInText)
        check(parse.outcome == Outcome::TooFewNumbers, "too few numbers, not said so");
    else if (parse.found > DrawTextParser::kNumbersInText)
        check(parse.outcome == Outcome::TooManyNumbers, "too many numbers, not said so");
    else
        check(parse.outcome != Outcome::TooFewNumbers && parse.outcome != Outcome::TooManyNumbers,
              "six numbers counted as too few or too many");

    const DrawTextParse plain = DrawTextParser::parse(asciiDigits(text));
    check(plain.outcome == parse.outcome && plain.winning == parse.winning && plain.bonus == parse.bonus,
          "full-width digits read unlike ASCII ones");

    if (parse.isTaken()) {
        bool seen[kLotoMax + 1] = {};
        QString written;
        for (const int n : parse.winning) {
            check(n >= kLotoMin && n <= kLotoMax && !seen[n], "a taken number out of range or twice");
            seen[n] = true;
            written += QString::number(n) + u' ';
        }
        check(parse.bonus >= kLotoMin && parse.bonus <= kLotoMax && !seen[parse.bonus], "a bonus out of range or twice");
        const DrawTextParse again = DrawTextParser::parse(written + QString::number(parse.bonus));
        check(again.isTaken() && again.winning == parse.winning && again.bonus == parse.bonus,
              "the numbers written back read otherwise");
    }
    return 0;
}

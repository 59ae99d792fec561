// Reading the first line of Loto.dat at its bound: for a line that goes on past the
// bound (the longest a read ever takes in) in UTF-8 digits and kanji, Shift_JIS kanji
// and UTF-16 digits, and for the 66-byte example line, prints the time one parse takes,
// averaged over as many parses as fit in a second.
//   profile_read
#include "profile/ProfileFormat.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr qint64 kRunMs = 1000;

void measure(const char* what, const QByteArray& bytes)
{
    QElapsedTimer timer;
    timer.start();
    qint64 parses = 0;
    qint64 characters = 0;  // keeps the parses from being optimised away
    while (timer.elapsed() < kRunMs) {
        characters += ProfileFormat::parse(bytes).values[0].size();
        ++parses;
    }
    std::printf("%-36s %9.3f ms per parse  (%lld bytes, %lld parses, %lld characters)\n", what,
                double(timer.nsecsElapsed()) / 1e6 / double(parses), static_cast<long long>(bytes.size()),
                static_cast<long long>(parses), static_cast<long long>(characters / parses));
}

// `unit` repeated until the bytes reach past the read bound.
QByteArray pastTheBound(QByteArray start, QByteArrayView unit)
{
    while (start.size() <= ProfileFormat::kReadBytes)
        start += unit;
    return start;
}

}  // namespace

int main()
{
    measure("UTF-8 digits, cut at the bound", pastTheBound("\"", "1"));
    measure("UTF-8 kanji, cut at the bound", pastTheBound("\"", "\xE8\xA8\x98"));
    measure("Shift_JIS kanji, cut at the bound", pastTheBound("\"", "\x8B\x4C"));
    measure("UTF-16LE digits, cut at the bound", pastTheBound("\xFF\xFE", QByteArrayView("1\0", 2)));
    measure("the 66-byte example line",
            "\"1999\",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n");
    return 0;
}

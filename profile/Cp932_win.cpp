#include "profile/Cp932.h"

#include <optional>

#include <windows.h>

// Written against the Win32 documentation; cross-built with MinGW-w64, and its tests run
// under Wine in the Windows pass.

namespace {

constexpr UINT kCodePage = 932;

bool isLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// The text of `bytes`, or nothing when any of them is not defined in the code page.
std::optional<QString> convertStrictly(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    const int size = static_cast<int>(bytes.size());
    const int units = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    QString text(units, Qt::Uninitialized);
    ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()), units);
    return text;
}

}  // namespace

QString decodeCp932(QByteArrayView bytes)
{
    if (const std::optional<QString> whole = convertStrictly(bytes))
        return *whole;
    // Something is undefined: character by character (one byte, or a lead byte and
    // the next), each undefined one giving U+FFFD.
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        const std::optional<QString> one = convertStrictly(bytes.sliced(i, length));
        text += one ? *one : QString(QChar::ReplacementCharacter);
        i += length;
    }
    return text;
}

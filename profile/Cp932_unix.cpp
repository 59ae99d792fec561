#include "profile/Cp932.h"

#include <QStringDecoder>

namespace {

// ICU's name of code page 932 (its windows-31j table, with the NEC and IBM rows).
constexpr char kCodecName[] = "windows-31j";
// ICU puts SUB (0x1A) in place of what it cannot convert.
constexpr char16_t kIcuSubstitute = u'\x1A';
constexpr char kSubByte = '\x1A';

bool isLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool isTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// Whether `bytes` end in a lead byte that no second byte follows.
bool endsInALoneLeadByte(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isLeadByte(byte)) {
            ++i;
        } else if (i + 1 == bytes.size()) {
            return true;
        } else {
            i += isTrailByte(static_cast<unsigned char>(bytes[i + 1])) ? 2 : 1;
        }
    }
    return false;
}

QString decodePiece(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString(bytes.size(), QChar::ReplacementCharacter);
    // ICU keeps a lone lead byte at the end back, waiting for its second byte.
    const bool loneLead = endsInALoneLeadByte(bytes);
    QString text = decoder.decode(loneLead ? bytes.chopped(1) : bytes);
    text.replace(QChar(kIcuSubstitute), QChar::ReplacementCharacter);
    if (loneLead)
        text += QChar::ReplacementCharacter;
    return text;
}

}  // namespace

QString decodeCp932(QByteArrayView bytes)
{
    // A SUB byte of the file stays SUB: it is never the second byte of a pair, so the
    // text is converted piece by piece between them.
    QString text;
    for (;;) {
        const qsizetype sub = bytes.indexOf(kSubByte);
        if (sub < 0)
            return text + decodePiece(bytes);
        text += decodePiece(bytes.first(sub));
        text += QChar(kIcuSubstitute);
        bytes = bytes.sliced(sub + 1);
    }
}

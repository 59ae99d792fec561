#include "profile/Cp932.h"

#include <QStringDecoder>

namespace {

// ICU's name of code page 932 (its windows-31j table, with the NEC and IBM rows).
constexpr char kCodecName[] = "windows-31j";
// ICU puts SUB (0x1A) in place of what it cannot convert.
constexpr char16_t kIcuSubstitute = u'\x1A';
constexpr char kSubByte = '\x1A';

QString decodePiece(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString(bytes.size(), QChar::ReplacementCharacter);
    QString text = decoder.decode(bytes);
    text.replace(QChar(kIcuSubstitute), QChar::ReplacementCharacter);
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

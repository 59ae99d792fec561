#pragma once

#include "profile/ProfileTexts.h"

#include <QByteArray>
#include <QByteArrayView>

// The one-line file format: eight double-quoted values separated by commas, CR LF.
namespace ProfileFormat {

// The most characters (UTF-16 code units) a settings field takes in by typing,
// pasting or dropping. A value read from the file may be longer; the field then
// holds it whole.
inline constexpr qsizetype kMaxValueLength = 32767;
// UTF-8 needs at most three bytes for one UTF-16 code unit (a pair of surrogates,
// two units, takes four).
inline constexpr qsizetype kMaxUtf8BytesPerUnit = 3;
// The quotes around eight values, the seven commas between them and CR LF.
inline constexpr qsizetype kLineFrameBytes = 2 * kProfileValueCount + (kProfileValueCount - 1) + 2;
// Reading never looks past this many bytes of the first line: the longest line
// that eight values within the field limit can make, whatever their characters.
// So every file the settings window writes from such values reads back whole.
inline constexpr qsizetype kMaxLineBytes =
    kProfileValueCount * kMaxValueLength * kMaxUtf8BytesPerUnit + kLineFrameBytes;
static_assert(kLineFrameBytes == 25);
static_assert(kMaxLineBytes >= kProfileValueCount * kMaxValueLength + kLineFrameBytes);

// The line exactly as saved, CR LF included (UTF-8).
QByteArray format(const ProfileTexts& values);

struct ParseResult {
    ProfileTexts values;  // fields not read are empty texts
    int fieldsRead = 0;   // 0 to 8
};

// Reads up to eight fields from the first line of `bytes` (decoded as UTF-8), as the
// written form and as the forms a hand-edited file takes:
// - a UTF-8 byte-order mark at the start is skipped;
// - blanks (spaces, tabs, NUL bytes) before and after a field are skipped;
// - a field that begins with a double quote runs to the next double quote; text
//   between that closing quote and the next comma is skipped;
// - a field without a quote runs to the next comma or the line end, blanks trimmed;
// - a comma separates fields; whatever follows field 8 is not read.
// An empty line holds no field; a quote left open ends reading with the fields before it.
ParseResult parse(QByteArrayView bytes);

}  // namespace ProfileFormat

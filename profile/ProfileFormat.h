#pragma once

#include "profile/ProfileTexts.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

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

// How many bytes of a file reading takes: the bound, and one more, which tells a
// line that ends at the bound from one that goes on past it.
inline constexpr qsizetype kReadBytes = kMaxLineBytes + 1;

// The line exactly as saved, CR LF included (UTF-8).
QByteArray format(const ProfileTexts& values);

// A character that the written form cannot carry: it would not read back as saved.
struct Unwritable {
    int field = 0;          // index of the value, 0 to 7
    qsizetype position = 0; // index of the character in the value (UTF-16 code units)
};
// The first value, in order, holding a double quote (it would end the value), a line
// break (it would end the line), a NUL or a lone surrogate (UTF-8 has no bytes for it);
// nothing when every value reads back as it is.
std::optional<Unwritable> findUnwritable(const ProfileTexts& values);

// Whether the line was read to its end.
enum class LineRead {
    Whole,  // its line end, or the end of the bytes, lies within the bound
    Cut,    // it goes on past the bound: the values are what its first bytes hold
};

// The encoding the line was read in.
enum class Encoding {
    Utf8,     // the written form, and every line that is valid UTF-8
    Utf16LE,  // led by the byte-order mark FF FE (Windows Notepad's "Unicode")
    Utf16BE,  // led by FE FF
    Cp932,    // not valid UTF-8: taken for Shift_JIS as Japanese Windows writes it
};

// Whether the values hold every character their bytes stood for.
enum class Decoding {
    Exact,     // every byte of the values was a character of the encoding
    Replaced,  // some were not (Cp932, or an odd last byte of UTF-16): U+FFFD stands for them
};

struct ParseResult {
    ProfileTexts values;  // fields not read are empty texts
    int fieldsRead = 0;   // 0 to 8
    LineRead line = LineRead::Whole;
    Encoding encoding = Encoding::Utf8;
    Decoding decoding = Decoding::Exact;
};

// Reads up to eight fields from the first line of `bytes`, as the written form and
// as the forms a hand-edited file takes:
// - a line led by a UTF-16 byte-order mark is UTF-16 of that byte order; any other is
//   UTF-8 (a UTF-8 byte-order mark at the start is skipped) when it is valid UTF-8,
//   else code page 932;
// - blanks (spaces, tabs, NULs) before and after a field are skipped;
// - a field that begins with a double quote runs to the next double quote; text
//   between that closing quote and the next comma is skipped;
// - a field without a quote runs to the next comma or the line end, blanks trimmed;
// - a comma separates fields; whatever follows field 8 is not read.
// An empty line holds no field; a quote left open ends reading with the fields before
// it, unless the line is cut at the bound: then the field holds what was read of it.
// Only the first kMaxLineBytes bytes are looked at; a line that has not ended within
// them while more bytes follow is Cut (pass kReadBytes bytes to tell).
ParseResult parse(QByteArrayView bytes);

}  // namespace ProfileFormat

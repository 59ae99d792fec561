// libFuzzer target for the reader of Loto.dat.
//
// Every input is taken three ways:
//  1. as the bytes of a profile file, parsed in memory by ProfileFormat::parse;
//  2. as the same bytes on disk, read by the profile store's bounded first-line read;
//  3. as eight values (split at U+001F), formatted the way a save writes them and read back.
// The contract checked: never more than eight fields; the read stops at the line bound
// (and the one byte after it); whatever a strict reader of the written form reads,
// Parse reads alike in a line of valid UTF-8 (the forms of
// hand-edited files change nothing for written ones); the store's file read gives what
// Parse gives; a line the program wrote, from any values the format can carry, reads
// back as exactly those values, and a save refuses exactly the values it could not
// write so; and values within the field limit always fit the bound,
// so the longest lines the settings window can write are covered too.

#include "profile/ProfileFormat.h"
#include "profile/ProfileStore.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz_profile: contract broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        Broken(what);
}

// Characters the one-line format can carry: no double quote (it is not escaped), no
// line break, no NUL, and only whole surrogate pairs (UTF-8 has no bytes for a lone one).
bool carriableCharacters(const ProfileTexts& values)
{
    for (const QString& v : values) {
        if (v.contains(u'"') || v.contains(u'\r') || v.contains(u'\n') || v.contains(QChar(u'\0')) || !QStringView(v).isValidUtf16())
            return false;
    }
    return true;
}

bool withinFieldLimit(const ProfileTexts& values)
{
    for (const QString& v : values) {
        if (v.size() > ProfileFormat::kMaxValueLength)
            return false;
    }
    return true;
}

// The reader of the written form alone: a quoted field, a comma, the next quoted field;
// anything else ends it. Gives the values it read.
QList<QString> strictRead(QByteArrayView bytes)
{
    QByteArrayView line = bytes.first(std::min(bytes.size(), ProfileFormat::kMaxLineBytes));
    const qsizetype end = std::min(line.indexOf('\r') < 0 ? line.size() : line.indexOf('\r'),
                                   line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
    line = line.first(end);
    QList<QString> values;
    qsizetype pos = 0;
    while (values.size() < kProfileValueCount) {
        if (!values.isEmpty()) {
            if (pos >= line.size() || line[pos] != ',')
                break;
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '"')
            break;
        const qsizetype close = line.indexOf('"', pos + 1);
        if (close < 0)
            break;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        values.append(decoder.decode(line.sliced(pos + 1, close - pos - 1)));
        pos = close + 1;
    }
    return values;
}

// Written and read back, the values must come back exactly, all eight fields read.
void checkRoundTrip(const ProfileTexts& values, const char* what)
{
    // A save refuses exactly the values that could not come back.
    check(ProfileFormat::findUnwritable(values).has_value() != carriableCharacters(values),
          "the values a save refuses are those the format cannot carry");
    if (!carriableCharacters(values))
        return;
    const QByteArray line = ProfileFormat::format(values);
    if (withinFieldLimit(values))
        check(line.size() <= ProfileFormat::kMaxLineBytes, "values within the field limit fit the line bound");
    else if (line.size() > ProfileFormat::kMaxLineBytes)
        return;
    check(line.endsWith("\r\n"), "a written line ends in CR LF");
    const ProfileFormat::ParseResult back = ProfileFormat::parse(line);
    check(back.fieldsRead == kProfileValueCount, what);
    check(back.values == values, what);
}

void removeScratch();

// A private file for the on-disk read, created once per process (in memory where possible).
const QString& ScratchPath()
{
    static const QString path = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        QByteArray dir = QByteArray(base) + "/fuzz_profile.XXXXXX";
        if (!mkdtemp(dir.data()))
            Broken("cannot create a scratch folder");
        return QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("Loto.dat"));
    }();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const int removeAtExit = std::atexit(removeScratch);
    Q_UNUSED(removeAtExit);
    return path;
}

void writeScratch(const std::uint8_t* data, std::size_t size)
{
    const QByteArray path = ScratchPath().toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        Broken("cannot open the scratch file");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            Broken("cannot write the scratch file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void removeScratch()
{
    const QByteArray path = ScratchPath().toLocal8Bit();
    ::unlink(path.constData());
    const QByteArray dir = QFileInfo(ScratchPath()).absolutePath().toLocal8Bit();
    ::rmdir(dir.constData());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));

    // 1. In memory.
    const ProfileFormat::ParseResult parsed = ProfileFormat::parse(bytes);
    check(parsed.fieldsRead >= 0 && parsed.fieldsRead <= kProfileValueCount, "0 to 8 fields read");
    for (int k = parsed.fieldsRead; k < kProfileValueCount; ++k)
        check(parsed.values[static_cast<std::size_t>(k)].isEmpty(), "fields not read are empty");

    // The reader never looks past the line bound and the one byte that tells whether
    // the line goes on; a line that ends within the bound is whole.
    if (bytes.size() > ProfileFormat::kReadBytes) {
        const ProfileFormat::ParseResult head = ProfileFormat::parse(bytes.first(ProfileFormat::kReadBytes));
        check(head.fieldsRead == parsed.fieldsRead && head.values == parsed.values && head.line == parsed.line,
              "nothing past the line bound changes what is read");
    }
    const QByteArrayView head = bytes.first(std::min(bytes.size(), ProfileFormat::kMaxLineBytes));
    const bool utf16 = parsed.encoding == ProfileFormat::Encoding::Utf16LE || parsed.encoding == ProfileFormat::Encoding::Utf16BE;
    if (bytes.size() <= ProfileFormat::kMaxLineBytes || (!utf16 && (head.contains('\n') || head.contains('\r'))))
        check(parsed.line == ProfileFormat::LineRead::Whole, "a line that ends within the bound is whole");
    if (!utf16 && !head.contains('\n') && !head.contains('\r') && bytes.size() > ProfileFormat::kMaxLineBytes)
        check(parsed.line == ProfileFormat::LineRead::Cut, "a line that goes on past the bound is cut");

    // A file in the written form (valid UTF-8, no UTF-16 byte-order mark) reads as it always did.
    const QList<QString> strict = strictRead(bytes);
    if (parsed.encoding == ProfileFormat::Encoding::Utf8) {
        check(parsed.fieldsRead >= strict.size(), "every field of the written form is read");
        for (qsizetype k = 0; k < strict.size(); ++k)
            check(parsed.values[static_cast<std::size_t>(k)] == strict[k], "the written form reads as before");
    }

    // What was read, written again, reads back exactly.
    checkRoundTrip(parsed.values, "a line written from parsed values reads back exactly");

    // 2. On disk, through the store.
    writeScratch(data, size);
    const ProfileTexts fromFile = readProfileFile(ScratchPath());
    check(fromFile == parsed.values, "the store's file read gives what Parse gives");

    // 3. The input as eight values of a save.
    ProfileTexts values;
    const QString text = QString::fromUtf8(bytes);
    qsizetype from = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const qsizetype sep = text.indexOf(QChar(0x1F), from);
        if (sep < 0) {
            values[k] = text.mid(from);
            break;
        }
        values[k] = text.mid(from, sep - from);
        from = sep + 1;
    }
    checkRoundTrip(values, "a line written from any carriable values reads back exactly");
    return 0;
}

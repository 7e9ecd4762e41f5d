#include "pathtext.h"

#include <QCoreApplication>

namespace {
constexpr char16_t kEscapeBase = 0xDC00;  // the escaped byte b is kEscapeBase + b (b >= 0x80)

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of s, 0 when it is not
// one: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
size_t validSequence(std::string_view s)
{
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;  // overlong below U+0800
        else if (c == 0xED)
            high = 0x9F;  // U+D800..U+DFFF
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;  // overlong below U+10000
        else if (c == 0xF4)
            high = 0x8F;  // above U+10FFFF
    } else {
        return 0;  // a continuation byte first, C0, C1 or F5..FF
    }
    if (s.size() < length)
        return 0;
    const auto second = static_cast<unsigned char>(s[1]);
    if (second < low || second > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(s[i])))
            return 0;
    return length;
}

bool isEscapedByte(char16_t u)
{
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}
}  // namespace

QString pathToQt(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    while (!bytes.empty()) {
        const size_t length = validSequence(bytes);
        if (length == 0) {
            // One byte at a time, so that what follows a broken sequence is
            // read afresh.
            text += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
            continue;
        }
        text += QString::fromUtf8(bytes.data(), qsizetype(length));
        bytes.remove_prefix(length);
    }
    return text;
}

int escapedByteOf(QChar c)
{
    return isEscapedByte(c.unicode()) ? int(c.unicode() - kEscapeBase) : -1;
}

QByteArray qtToPath(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;  // the first character not yet converted
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscapedByte(path.at(i).unicode()))
            continue;
        bytes += QStringView(path).sliced(start, i - start).toUtf8();
        bytes += char(path.at(i).unicode() - kEscapeBase);
        start = i + 1;
    }
    bytes += QStringView(path).sliced(start).toUtf8();
    return bytes;
}

rString qtToPathString(const QString& path)
{
    return rPath(qtToPath(path).constData());
}

bool holdsRawBytes(const QString& path)
{
    for (const QChar c : path)
        if (isEscapedByte(c.unicode()))
            return true;
    return false;
}

QString readablePath(const QString& path)
{
    QString shown = path;
    for (QChar& c : shown)
        if (isEscapedByte(c.unicode()))
            c = QChar::ReplacementCharacter;
    return shown;
}

QVariant pathSettingValue(const QString& path)
{
    return holdsRawBytes(path) ? QVariant(qtToPath(path)) : QVariant(path);
}

QString pathFromSettingValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return pathToQt(value.toByteArray());
    return value.toString();
}

QStringList programArguments(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // argv holds the ANSI code page's copy; the system's own is UTF-16.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << pathToQt(argv[i]);
    return arguments;
#endif
}

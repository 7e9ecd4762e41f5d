#pragma once
// File names between the file system's bytes and QString, without loss.
//
// A name on Linux is any bytes; those unpacked from old archives are often
// Windows-1251 and so not valid UTF-8. Qt's own conversion turns such bytes
// into U+FFFD and cannot give them back, so a file of that name could be
// listed but not opened. Here valid UTF-8 decodes as usual and each byte of
// an invalid sequence becomes the lone surrogate U+DC80 + byte ("surrogate
// escape"); encoding turns exactly those back into the byte. Valid UTF-8
// never decodes to a lone surrogate, so the round trip bytes -> QString ->
// bytes is exact for every name.
//
// Such a QString is for handing back to the save layer, not for showing:
// readablePath() is the form for titles, menus and messages.
#include "rstring.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <string_view>

QString pathToQt(std::string_view bytes);
inline QString pathToQt(const char* bytes)
{
    return pathToQt(std::string_view(bytes ? bytes : ""));
}
inline QString pathToQt(const QByteArray& bytes)
{
    return pathToQt(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The bytes of a path decoded by pathToQt(); any other text is UTF-8. A lone
// surrogate outside the escape range (which no decoded name holds) becomes
// U+FFFD.
QByteArray qtToPath(const QString& path);
// The same as the save layer's path string (Unix separators).
rString qtToPathString(const QString& path);

// The byte that a character of a decoded path stands for when it is an
// escaped one, else -1.
int escapedByteOf(QChar c);
// Whether the path holds an escaped byte, that is, its name is not valid UTF-8.
bool holdsRawBytes(const QString& path);

// The path for people to read: U+FFFD for each byte that is not UTF-8.
QString readablePath(const QString& path);

// A path as a settings value that keeps every byte: the text itself when
// the name is valid UTF-8 (as the settings have always held it), else its
// bytes; and back.
QVariant pathSettingValue(const QString& path);
QString pathFromSettingValue(const QVariant& value);

// The program's arguments (the program's name first) as the system gave
// them: on POSIX argv's bytes through pathToQt(), so that a file name the
// locale cannot decode still reaches the file; on Windows the UTF-16
// command line as Qt reads it. Call it once the QCoreApplication exists.
QStringList programArguments(int argc, char* argv[]);

#include "gametext.h"

#include "rcodepage.h"

#include <string>

QString gameToQt(const char* cp1251)
{
    return QString::fromStdString(cp1251ToUtf8(cp1251 ? cp1251 : ""));
}

QString gameToQt(const rString& text)
{
    return QString::fromStdString(cp1251ToUtf8(std::string_view(text.c_str(), text.length())));
}

bool qtToGame(const QString& text, rString& out, QString* errorMessage)
{
    std::string bytes;
    char32_t bad = 0;
    if (!utf8ToCp1251(text.toStdString(), bytes, &bad)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("Символ «%1» нельзя сохранить в файле игры: "
                                           "игра понимает только русский и латинский алфавит (Windows-1251).")
                                .arg(QString::fromUcs4(&bad, 1));
        return false;
    }
    out.assign(bytes.c_str(), uint32_t(bytes.size()));
    return true;
}

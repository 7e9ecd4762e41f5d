/*
 * Converts text between the game's Windows-1251 bytes and Qt strings, and turns the error codes
 * that the save core records on an object into translated messages. recordedReason looks up a
 * code's message in the string table through tableText and converts it back to game text for use
 * as a printf format. It then fills in the recorded detail and number, and appends the system's
 * wording when the code carries a system error. Details naming a place in the save are translated
 * by translatedPlace, while file-path details skip the code-page conversion. editRefusalText gives
 * the same treatment to refused variable edits.
 */
#include "gametext.h"

#include "pathtext.h"
#include "rcodepage.h"
#include "robject.h"
#include "stringtable.h"
#include "saveerrors.h"
#include "variableedit.h"

#include <QCoreApplication>

#include <QRegularExpression>

#include <string>

QString gameToQt(const char* cp1251)
{
    // A null pointer converts as an empty string.
    return QString::fromStdString(cp1251ToUtf8(cp1251 ? cp1251 : ""));
}

QString gameToQt(const rString& text)
{
    // The view takes the stored length, so the conversion does not stop at the first zero byte.
    return QString::fromStdString(cp1251ToUtf8(std::string_view(text.c_str(), text.length())));
}

bool qtToGame(const QString& text, rString& out, QString* errorMessage)
{
    std::string bytes;
    char32_t bad = 0;
    // On failure, bad holds a character that Windows-1251 cannot hold, and the message names it;
    // out is only assigned on success, so a failed conversion leaves it unchanged.
    if (!utf8ToCp1251(text.toStdString(), bytes, &bad)) {
        if (errorMessage)
            *errorMessage =
                QCoreApplication::translate("GameText",
                                            "Символ «%1» нельзя сохранить в файле игры: "
                                            "игра понимает только русский и латинский алфавит (Windows-1251).")
                    .arg(QString::fromUcs4(&bad, 1));
        return false;
    }
    out.assign(bytes.c_str(), uint32_t(bytes.size()));
    return true;
}

namespace {
// Error codes whose detail is a file path (file-system bytes, not game text).
bool detailIsPath(uint32_t code)
{
    switch (code) {
    case erSaveSourceOpen:
    case erSaveTempFile:
    case erSaveWriteFailed:
    case erSaveBackup:
    case erSaveReplace:
    case erSaveNotFound:
    case erSaveNoAccess:
    case erSaveIsFolder:
    case erSaveNotRegular:
    case erSaveLinkLoop:
    case erSaveTooLarge:
    case erSaveOpenFailed:
    case erSaveLockBusy:
    case erSaveLockFailed:
    case erSaveBackupNotFile:
    case erSaveRestoreDamaged:
    case erSaveSourceGone:
    case erSaveIsBackup:
    case erSaveTargetNotFile:
    case erSaveHistoryBlocked:
    case erSaveFolderMissing: return true;
    default: return false;
    }
}
}  // namespace

QString tableText(uint32_t id)
{
    const char* text = stringTableText(id);
    // An id with no table entry gives an empty QString, which recordedReason treats as having no
    // message.
    return text ? QCoreApplication::translate("StringTable", text) : QString();
}

// The save core names the place of a fault in Russian words (a header
// field, a party member, a variable list, a map block); they are translated
// here like the messages around them. Names from the save stay as they are.
static QString translatedPlace(const QString& place)
{
    static const char* const kPlaces[] = {
        QT_TRANSLATE_NOOP("SavePlace", "слово заголовка"),
        QT_TRANSLATE_NOOP("SavePlace", "название"),
        QT_TRANSLATE_NOOP("SavePlace", "имя карты"),
        QT_TRANSLATE_NOOP("SavePlace", "время сохранения"),
        QT_TRANSLATE_NOOP("SavePlace", "число персонажей"),
        QT_TRANSLATE_NOOP("SavePlace", "локальных переменных"),
        QT_TRANSLATE_NOOP("SavePlace", "глобальных переменных"),
    };
    // Whole fixed names are tried first; the anchored patterns below only match a place in full,
    // and anything else is returned unchanged.
    for (const char* known : kPlaces)
        if (place == QString::fromUtf8(known))
            return QCoreApplication::translate("SavePlace", known);
    static const QRegularExpression member(QStringLiteral("^персонаж (\\d+)$"));
    static const QRegularExpression block(QStringLiteral("^блок карты (.*)$"));
    static const QRegularExpression variable(QStringLiteral("^список (.+), переменная «(.*)»$"));
    QRegularExpressionMatch m = member.match(place);
    if (m.hasMatch())
        return QCoreApplication::translate("SavePlace", "персонаж %1").arg(m.captured(1));
    m = block.match(place);
    if (m.hasMatch())
        return QCoreApplication::translate("SavePlace", "блок карты %1").arg(m.captured(1));
    m = variable.match(place);
    if (m.hasMatch())
        return QCoreApplication::translate("SavePlace", "список %1, переменная «%2»")
            .arg(translatedPlace(m.captured(1)), m.captured(2));
    return place;
}

QString recordedReason(const rObject& object)
{
    const uint32_t code = object.errorCode();
    // Code 0 means no error was recorded, so there is no reason to show.
    if (code == 0)
        return {};
    // The message in the interface language, as a printf format for the
    // detail and the number the core recorded with the code.
    rString format;
    const QString translated = tableText(errorNumber(code));
    // A code without a table message, or whose message Windows-1251 cannot hold, falls back to a
    // generic text carrying only the error number.
    if (translated.isEmpty() || !qtToGame(translated, format))
        return QCoreApplication::translate("GameText", "Ошибка %1.").arg(errorNumber(code));
    // A path detail is put in after the conversion, so that its bytes are
    // read as the file system's and not as game text.
    const bool path = detailIsPath(code);
    const char* detail = object.errorDetail() ? object.errorDetail() : "";
    rString place(detail);
    if (!path) {
        rString translated;
        if (qtToGame(translatedPlace(gameToQt(detail)), translated))
            place = translated;
    }
    rString text;
    // For a path, the byte 1 stands in for the detail during formatting and conversion, and is
    // replaced afterwards by the path read as file-system text.
    text.format(format.c_str(), path ? "\x01" : place.c_str(), object.errorParameter());
    QString reason = gameToQt(text);
    if (path)
        reason.replace(QChar(1), readablePath(pathToQt(detail)));
    // A parameter of 0 means no system code was recorded, so nothing is appended.
    if (errorCarriesSystemCode(code) && object.errorParameter() != 0)
        reason += QStringLiteral(" (%1)").arg(qt_error_string(int(object.errorParameter())));
    return reason;
}

QString editRefusalText(const VarEditResult& result)
{
    // The core's own wording of each refusal, here so that lupdate sees it.
    static const char* const kFixed[] = {
        QT_TRANSLATE_NOOP("VariableEdit", "Нет свободного имени для новой переменной."),
        QT_TRANSLATE_NOOP("VariableEdit", "Имя переменной не может быть пустым."),
        QT_TRANSLATE_NOOP("VariableEdit", "Не удалось создать файл экспорта."),
        QT_TRANSLATE_NOOP("VariableEdit", "Не удалось записать файл экспорта (диск заполнен?)."),
    };
    const QString detail = gameToQt(result.detail);
    switch (result.reason) {
    // Each of these refusals takes its wording from the string table or from a translated text
    // here, with the refused value as the detail.
    case VarEditResult::duplicateName: return tableText(61206);
    // The table's %s is replaced directly in the QString, because the detail is already converted
    // from game text.
    case VarEditResult::tooLong: return tableText(errorNumber(erSaveTooLong)).replace(QLatin1String("%s"), detail);
    case VarEditResult::notANumber:
        return QCoreApplication::translate("VariableEdit",
                                           "Значение «%1» не число: числовой переменной нужно целое десятичное число.")
            .arg(detail);
    case VarEditResult::outOfRange:
        return QCoreApplication::translate(
                   "VariableEdit", "Число «%1» не помещается в числовую переменную (от -2147483648 до 2147483647).")
            .arg(detail);
    default: break;
    }
    // Other refusals carry the core's own message: one of the fixed texts listed above is
    // translated, and anything else is shown as it is.
    const QString message = gameToQt(result.message);
    for (const char* fixed : kFixed)
        if (message == QString::fromUtf8(fixed))
            return QCoreApplication::translate("VariableEdit", fixed);
    return message;
}

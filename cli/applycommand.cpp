// apply SAVE EDITS [-o OUT] [--dry-run]: a JSON array of edits, each an
// object with "op" and the arguments of the single command, applied in order
// with the single commands' rules, all or nothing, and written once (one
// backup). EDITS "-" is standard input. The whole file is checked before the
// save is read: a malformed file changes nothing.
#include "commands.h"

#include <QCoreApplication>
#include "editrunner.h"
#include "editsjson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdio>

namespace cli {

namespace {
// Far above any file of edits a person or a script writes; a bigger input is
// a mistake (a save or a map given as EDITS) and is not read into memory.
constexpr qint64 kMaxEditsBytes = 16 * 1024 * 1024;

// The bytes of the edits file or of standard input; false after printing why.
bool readEdits(Request& request, const QString& path, QByteArray& bytes)
{
    QFile file;
    const bool fromStdin = path == QLatin1String("-");
    const QString shown = fromStdin ? QStringLiteral("stdin") : path;
    if (!fromStdin)
        file.setFileName(path);
    if (!(fromStdin ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly))) {
        refuse(request,
               QCoreApplication::translate("vesk-save", "vesk-save: файл правок «%1» не читается: %2")
                   .arg(shown, file.errorString()));
        return false;
    }
    // Read to the end: a pipe hands its data over in pieces, as a slow
    // writer makes it.
    bytes.clear();
    for (;;) {
        const QByteArray piece = file.read(kMaxEditsBytes + 1 - bytes.size());
        if (piece.isEmpty() || file.error() != QFileDevice::NoError)
            break;
        bytes += piece;
        if (bytes.size() > kMaxEditsBytes)
            break;
    }
    if (file.error() != QFileDevice::NoError) {
        refuse(request,
               QCoreApplication::translate("vesk-save", "vesk-save: файл правок «%1» не читается: %2")
                   .arg(shown, file.errorString()));
        return false;
    }
    if (bytes.size() > kMaxEditsBytes) {
        refuse(
            request,
            QCoreApplication::translate("vesk-save", "vesk-save: файл правок «%1» больше %2 МиБ: это не файл правок.")
                .arg(shown)
                .arg(kMaxEditsBytes / (1024 * 1024)));
        return false;
    }
    return true;
}

// A member's value as the text a single command would get; false for a type
// the member cannot have. Only "value" may be a number (an integer).
bool memberText(const QString& key, const QJsonValue& value, QString& text)
{
    if (value.isString()) {
        text = value.toString();
        return true;
    }
    if (key != QLatin1String("value") || !value.isDouble())
        return false;
    const double number = value.toDouble();
    // Integers only, and only those a double holds exactly.
    if (std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        return false;
    text = QString::number(qint64(number));
    return true;
}

QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QCoreApplication::translate("vesk-save", "логическое значение");
    case QJsonValue::Double: return QCoreApplication::translate("vesk-save", "число %1").arg(value.toDouble());
    case QJsonValue::String: return QCoreApplication::translate("vesk-save", "строка");
    case QJsonValue::Array: return QCoreApplication::translate("vesk-save", "массив");
    case QJsonValue::Object: return QCoreApplication::translate("vesk-save", "объект");
    default: return QCoreApplication::translate("vesk-save", "неизвестное значение");
    }
}

QString textFaultText(const EditsTextFault& fault)
{
    switch (fault.kind) {
    case EditsTextFault::nulCharacter:
        return QCoreApplication::translate(
                   "vesk-save", "в поле \"%1\" строка с \\u0000: нулевой символ в тексте игры не сохраняется.")
            .arg(fault.member);
    case EditsTextFault::loneSurrogate:
        return QCoreApplication::translate("vesk-save",
                                           "в поле \"%1\" одиночный суррогат %2: это не символ (нужна пара).")
            .arg(fault.member, fault.escape);
    case EditsTextFault::duplicateMember:
        return QCoreApplication::translate("vesk-save", "поле \"%1\" указано дважды.").arg(fault.member);
    }
    return {};
}

// A fault of the edits file's form: exit 2, and where to read about the form.
int formError(Request& request, const QString& message)
{
    request.err << "vesk-save: " << message << '\n'
                << QCoreApplication::translate("vesk-save", "Справка: vesk-save help apply") << '\n';
    return usage;
}

// One element of the array as an edit; nothing after printing why.
std::optional<SaveEdit> editAt(Request& request, const QJsonValue& element, qsizetype index, int& status)
{
    const auto bad = [&](int code, const QString& why) -> std::optional<SaveEdit> {
        status = code;
        request.err << QCoreApplication::translate("vesk-save", "vesk-save: правка %1: %2").arg(index).arg(why) << '\n';
        if (code == usage)
            request.err << QCoreApplication::translate("vesk-save", "Справка: vesk-save help apply") << '\n';
        return std::nullopt;
    };
    if (!element.isObject())
        return bad(usage,
                   QCoreApplication::translate("vesk-save", "ждём объект с \"op\", а не %1.").arg(typeName(element)));
    const QJsonObject object = element.toObject();
    const QJsonValue opValue = object.value(QStringLiteral("op"));
    if (!opValue.isString())
        return bad(
            usage,
            QCoreApplication::translate(
                "vesk-save", "нет \"op\" (set, create, rename, retype, delete, character, location, restriction)."));
    const std::optional<SaveEdit::Op> op = opNamed(opValue.toString());
    if (!op)
        return bad(
            usage,
            QCoreApplication::translate("vesk-save",
                                        "неизвестная правка \"%1\" (set, create, rename, retype, delete, character, "
                                        "location, restriction).")
                .arg(opValue.toString()));
    const QStringList expected = opArguments(*op);
    QMap<QString, QString> arguments;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("op"))
            continue;
        if (!expected.contains(it.key()) && !expected.contains(it.key() + QLatin1Char('?')))
            return bad(usage,
                       QCoreApplication::translate("vesk-save", "у правки \"%1\" нет поля \"%2\"; её поля: %3.")
                           .arg(opValue.toString(), it.key(), expected.join(QStringLiteral(", "))));
        QString text;
        if (!memberText(it.key(), it.value(), text))
            return bad(usage,
                       QCoreApplication::translate("vesk-save", "поле \"%1\" ждёт %2, а не %3.")
                           .arg(it.key(),
                                it.key() == QLatin1String("value")
                                    ? QCoreApplication::translate("vesk-save", "строку или целое число")
                                    : QCoreApplication::translate("vesk-save", "строку"),
                                typeName(it.value())));
        arguments.insert(it.key(), text);
    }
    for (const QString& key : expected)
        if (!key.endsWith(QLatin1Char('?')) && !arguments.contains(key))
            return bad(usage,
                       QCoreApplication::translate("vesk-save", "у правки \"%1\" нет поля \"%2\".")
                           .arg(opValue.toString(), key));
    EditFault fault;
    std::optional<SaveEdit> edit = makeEdit(*op, arguments, request.catalogue, fault);
    if (!edit && fault.usage)
        return bad(usage, QStringLiteral("(%1) %2").arg(opValue.toString(), fault.message));
    if (!edit) {
        status = failed;
        request.err << QCoreApplication::translate("vesk-save",
                                                   "vesk-save: правка %1 (%2) не принята, сохранение не изменено: %3")
                           .arg(index)
                           .arg(opValue.toString(), fault.message)
                    << '\n';
    }
    return edit;
}
}  // namespace

int applyCommand(Request& request)
{
    QByteArray bytes;
    if (!readEdits(request, request.args[1], bytes))
        return failed;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return formError(request,
                         QCoreApplication::translate("vesk-save", "файл правок не JSON: %1 (байт %2).")
                             .arg(error.errorString())
                             .arg(error.offset));
    if (!document.isArray())
        return formError(
            request,
            QCoreApplication::translate("vesk-save", "файл правок должен быть массивом JSON объектов-правок."));

    const QJsonArray array = document.array();
    const std::optional<EditsTextFault> textFault = findEditsTextFault(bytes);
    std::vector<SaveEdit> edits;
    edits.reserve(size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (textFault && textFault->edit == i)
            return formError(
                request,
                QCoreApplication::translate("vesk-save", "правка %1: %2").arg(i).arg(textFaultText(*textFault)));
        int status = ok;
        std::optional<SaveEdit> edit = editAt(request, array.at(i), i, status);
        if (!edit)
            return status;
        edits.push_back(std::move(*edit));
    }

    // The edits are read before the lock is taken: a script that pipes them
    // in slowly does not hold up other writers of the folder.
    SaveFolderLock lock;
    if (!request.dryRun && request.output.isEmpty() && !lockSaveFolder(request, lock, request.args[0]))
        return failed;
    return runEdits(request, edits, EditNaming::indexed);
}

}  // namespace cli

#include "clisupport.h"

#include "gametext.h"
#include "rdosstrm.h"
#include "saveerrors.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>

namespace cli {

namespace {
QString tableText(uint32_t id)
{
    return gameToQt(rString::fromResource(id)).trimmed();
}

// Error codes whose detail is a file path (file-system bytes, not game text).
bool detailIsPath(uint32_t code)
{
    switch (code) {
    case erSaveSourceOpen:
    case erSaveTempFile:
    case erSaveWriteFailed:
    case erSaveBackup:
    case erSaveReplace:
        return true;
    default:
        return false;
    }
}
} // namespace

int usageError(Request& request, const QString& message)
{
    request.err << "vesk-save: " << message << "\n"
                << QStringLiteral("Справка: vesk-save --help") << "\n";
    return usage;
}

int refuse(Request& request, const QString& message)
{
    request.err << message << "\n";
    return failed;
}

rString pathBytes(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    rString text;
    text.assign(bytes.constData(), uint32_t(bytes.size()));
    text.setUnixStyle(true);
    return text;
}

QString pathText(const char* bytes)
{
    return QFile::decodeName(QByteArray(bytes ? bytes : ""));
}

bool gameArgument(Request& request, const QString& text, rString& out)
{
    QString why;
    if (qtToGame(text, out, &why))
        return true;
    refuse(request, why);
    return false;
}

QString reasonText(const rObject& object)
{
    const uint32_t code = object.errorCode();
    if (code == 0)
        return {};
    rString format;
    if (!format.loadString(errorNumber(code)))
        return QStringLiteral("Ошибка %1.").arg(errorNumber(code));
    // A path detail is put in after the conversion, so that its bytes are
    // read as the file system's and not as game text.
    const bool path = detailIsPath(code);
    const char* detail = object.errorDetail() ? object.errorDetail() : "";
    rString text;
    text.format(format.c_str(), path ? "\x01" : detail, object.errorParameter());
    QString reason = gameToQt(text);
    if (path)
        reason.replace(QChar(1), pathText(detail));
    return reason;
}

std::unique_ptr<dSave> readSave(Request& request, const QString& path)
{
    const rString bytes = pathBytes(path);
    rDosStream file(-1, rDosStream::kBufferSize);
    if (!file.open(bytes, omReadOnly)) {
        const QFileInfo info(path);
        request.err << tableText(61204) << "\n"
                    << (info.exists() ? QStringLiteral("Файл «%1» не открывается.")
                                      : QStringLiteral("Файл «%1» не найден."))
                           .arg(path)
                    << "\n";
        return nullptr;
    }
    auto save = std::make_unique<dSave>(bytes, 0);
    if (!save->Load(file)) {
        request.err << tableText(61204) << "\n" << reasonText(*save) << "\n";
        return nullptr;
    }
    return save;
}

int writeSave(Request& request, dSave& save)
{
    const bool toOutput = !request.output.isEmpty();
    const rString target = toOutput ? pathBytes(request.output) : save.sourcePath;
    if (saveToFile(save, target, !toOutput))
        return ok;
    request.err << tableText(61205) << "\n" << reasonText(save) << "\n";
    return failed;
}

bool validListName(Request& request, const QString& which)
{
    if (which == QLatin1String("global") || which == QLatin1String("local"))
        return true;
    usageError(request, QStringLiteral("список переменных должен быть global или local, а не «%1».").arg(which));
    return false;
}

dVarList& variableList(dSave& save, const QString& which)
{
    return which == QLatin1String("global") ? save.globalVars : save.localVars;
}

dVar* existingVariable(Request& request, dVarList& list, const rString& name, const QString& shownName)
{
    if (dVar* var = list.find(name.c_str()))
        return var;
    refuse(request, QStringLiteral("Переменной «%1» нет в этом списке.").arg(shownName));
    return nullptr;
}

int refuseEdit(Request& request, const VarEditResult& result)
{
    return refuse(request, gameToQt(result.message));
}

} // namespace cli

#include "vesksave.h"

#include "appidentity.h"
#include "commands.h"
#include "rinifile.h"
#include "settingslocation.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace cli {

namespace {
struct Command {
    const char* name;
    int arguments;  // positional arguments after the command name
    bool edits;     // writes the save (and so accepts -o OUT)
    int optional;   // further positional arguments it may take
    int (*run)(Request&);
    const char* synopsis;
};

const Command kCommands[] = {
    {"dump", 1, false, 0, dumpCommand, "dump SAVE"},
    {"where", 0, false, 0, whereCommand, "where [--json]"},
    {"list", 0, false, 1, listCommand, "list [FOLDER]"},
    {"vars", 2, false, 0, varsCommand, "vars SAVE global|local"},
    {"set", 4, true, 0, setCommand, "set SAVE global|local NAME VALUE [--create number|string]"},
    {"rename", 4, true, 0, renameCommand, "rename SAVE global|local OLD NEW"},
    {"retype", 4, true, 0, retypeCommand, "retype SAVE global|local NAME number|string"},
    {"delete", 3, true, 0, deleteCommand, "delete SAVE global|local NAME"},
    {"pers", 4, true, 0, persCommand, "pers SAVE NAME FIELD VALUE"},
    {"location", 4, true, 0, locationCommand, "location SAVE CITY TOKEN open|closed"},
    {"restriction", 3, true, 0, restrictionCommand, "restriction SAVE global_map|map_movement allowed|forbidden"},
    {"export", 3, false, 0, exportCommand, "export SAVE global|local FILE"},
    {"resave", 1, true, 0, resaveCommand, "resave SAVE"},
    {"backups", 1, false, 0, backupsCommand, "backups SAVE"},
    {"restore", 1, true, 1, restoreCommand, "restore SAVE [N|--first|--bak]"},
    {"diff", 1, false, 1, diffCommand, "diff A B [--json] [--include-order] | diff SAVE --backup"},
};

const Command* findCommand(const QString& name)
{
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// A negative number ("-5") is a value, not an option. Such arguments are
// hidden from the parser behind a character no argument starts with, and
// uncovered afterwards.
const QChar kValueMark(0xE000);

QStringList markNegativeNumbers(const QStringList& arguments)
{
    static const QRegularExpression negative(QStringLiteral("^-[0-9]"));
    QStringList marked;
    bool afterDashes = false;
    for (const QString& a : arguments) {
        afterDashes = afterDashes || a == QLatin1String("--");
        marked << (!afterDashes && negative.match(a).hasMatch() ? kValueMark + a : a);
    }
    return marked;
}

// The line of --help that names the settings file the tool would read.
QString settingsFileText()
{
    const SettingsLocation location = findSettingsFile();
    if (location.file.isEmpty())
        return settingsNotFoundMessage(location) + QLatin1Char('\n');
    return QStringLiteral("Файл настроек: %1\n").arg(location.file);
}

QString unmark(QString text)
{
    if (text.startsWith(kValueMark))
        text.remove(0, 1);
    return text;
}
} // namespace

QString helpText()
{
    return QStringLiteral(
        "Использование: vesk-save [--settings INI] КОМАНДА АРГУМЕНТЫ...\n"
        "\n"
        "Читает и правит сохранения игры тем же ядром, что и редактор VeskSaveEditor.\n"
        "Вывод в UTF-8, аргументы в UTF-8; текст, которого нет в Windows-1251, не принимается.\n"
        "\n"
        "Команды:\n"
        "  dump SAVE                     модель сохранения в JSON\n"
        "  where [--json]                найденные папки игры (Документы, префиксы Wine и Proton):\n"
        "                                путь<TAB>где найдена<TAB>число сохранений<TAB>время последнего\n"
        "  list [FOLDER]                 сохранения папки игры (Save и Autosave) или папки Save/Autosave,\n"
        "                                новые первыми: путь<TAB>save|autosave<TAB>заголовок;\n"
        "                                без FOLDER — первая найденная папка игры\n"
        "  vars SAVE global|local        переменные: имя<TAB>Число|Строка<TAB>значение\n"
        "  set SAVE global|local NAME VALUE [--create number|string]\n"
        "                                значение переменной; у числовой — целое в начале VALUE\n"
        "                                (как читает \"%d\"); нет переменной — ошибка, если не дан --create\n"
        "  rename SAVE global|local OLD NEW\n"
        "                                переименовать (занятое имя не принимается)\n"
        "  retype SAVE global|local NAME number|string\n"
        "                                сменить тип переменной\n"
        "  delete SAVE global|local NAME удалить переменную\n"
        "  pers SAVE NAME FIELD VALUE    поле персонажа NAME (имя без учёта регистра);\n"
        "                                VALUE — беззнаковое 32-битное десятичное число, у trait/ability 0 или 1;\n"
        "                                FIELD: money, level, experience, nextLevelExperience, skillPoints,\n"
        "                                abilityPoints, strength, agility, perception, intelligence,\n"
        "                                impressiveness, health, skill0..skill9, trait0..trait9, ability0..ability38\n"
        "  location SAVE CITY TOKEN open|closed\n"
        "                                открыть или закрыть район: global_disabled_<CITY>_<TOKEN>\n"
        "                                (CITY и TOKEN из раздела [cities] файла настроек)\n"
        "  restriction SAVE global_map|map_movement allowed|forbidden\n"
        "                                общее ограничение; переменная, которой нет, не создаётся\n"
        "  export SAVE global|local FILE список переменных в текстовый файл (Windows-1251, CR LF)\n"
        "  resave SAVE                   прочитать и записать без изменений\n"
        "  backups SAVE                  история резервных копий: N<TAB>время (UTC)<TAB>размер<TAB>заголовок\n"
        "  restore SAVE [N|--first|--bak]\n"
        "                                вернуть версию N из истории (1 — последняя), первую или .bak;\n"
        "                                текущий файл сначала уходит в историю\n"
        "  diff A B [--json] [--include-order]\n"
        "                                что отличается: строка на отличие (global.q_bridge_stage: 2 → 3,\n"
        "                                + local.l_chest_29 = 12); код 0 — одинаковы, 1 — отличаются,\n"
        "                                2 — ошибка в командной строке или файл не читается\n"
        "  diff SAVE --backup            сравнить сохранение с его копией .bak\n"
        "\n"
        "Параметры:\n"
        "  --settings INI                файл настроек (по умолчанию найденный VeskSaveEditor.ini, см. ниже)\n"
        "  -o, --output OUT              команды правки пишут в OUT; SAVE не меняется, копия .bak не делается\n"
        "  --create number|string        (set) создать переменную этого типа, если её нет\n"
        "  --save-folder DIR             (where, list) папка игры, которую искать первой\n"
        "  --json                        (where, diff) вывод в JSON\n"
        "  --backup                      (diff) второе сохранение — копия .bak первого\n"
        "  --include-order               (diff) сравнивать и порядок записей в списках переменных\n"
        "  --wait SECONDS                сколько ждать, пока другая программа пишет в ту же папку\n"
        "                                (по умолчанию 60; 0 — не ждать)\n"
        "  -h, --help                    эта справка\n"
        "  --version                     версия программы\n"
        "\n"
        "Без -o правка записывается как в редакторе: через временный файл, прежний файл\n"
        "остаётся рядом с расширением .bak, новый занимает его место.\n"
        "Отрицательное число пишется как есть (-5); текст, начинающийся с '-', — после \"--\".\n"
        "\n"
        "Код завершения: 0 — успех; 1 — сохранение не читается или не записывается, правка\n"
        "не принята либо не найдены папка игры или сохранения (причина в stderr); 2 — ошибка\n"
        "в командной строке. При ошибке stdout пуст.\n"
        "\n"
        "VeskSaveEditor.ini ищется рядом с программой, затем в ../share/VeskSaveEditor/ от её папки,\n"
        "затем в VeskSaveEditor/ папок данных XDG (~/.local/share, затем каждой из XDG_DATA_DIRS).\n");
}

QString versionText()
{
    return QStringLiteral("vesk-save %1\n").arg(QLatin1String(appidentity::kVersion));
}

int runVeskSave(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, "help");
    const QCommandLineOption version("version", "version");
    const QCommandLineOption settings("settings", "settings file", "INI");
    const QCommandLineOption output({"o", "output"}, "output file", "OUT");
    const QCommandLineOption create("create", "kind of a new variable", "KIND");
    const QCommandLineOption wait("wait", "seconds to wait for another writer", "SECONDS");
    const QCommandLineOption first("first", "the first version in the history");
    const QCommandLineOption bak("bak", "the .bak file");
    const QCommandLineOption saveFolder("save-folder", "game folder searched first", "DIR");
    const QCommandLineOption json("json", "JSON output");
    const QCommandLineOption backup("backup", "compare with the .bak file");
    const QCommandLineOption includeOrder("include-order", "compare the order of the variable lists");
    parser.addOptions({help, version, settings, output, create, wait, first, bak, saveFolder, json, backup, includeOrder});

    // What the command prints reaches out only when it succeeds.
    QString result;
    QTextStream resultStream(&result);
    Request request{{}, {}, {}, {}, resultStream, err};

    if (!parser.parse(markNegativeNumbers(arguments)))
        return usageError(request, parser.errorText());
    if (parser.isSet(help)) {
        out << helpText() << settingsFileText();
        out.flush();
        return ok;
    }
    if (parser.isSet(version)) {
        out << versionText();
        out.flush();
        return ok;
    }
    QStringList positional;
    for (const QString& a : parser.positionalArguments())
        positional << unmark(a);
    if (positional.isEmpty())
        return usageError(request, QStringLiteral("не указана команда."));

    request.command = positional.takeFirst();
    const Command* command = findCommand(request.command);
    if (!command)
        return usageError(request, QStringLiteral("неизвестная команда «%1».").arg(request.command));
    if (positional.size() < command->arguments || positional.size() > command->arguments + command->optional)
        return usageError(request, QStringLiteral("нужно: vesk-save %1").arg(QLatin1String(command->synopsis)));
    request.args = positional;
    if (parser.isSet(output)) {
        if (!command->edits)
            return usageError(request, QStringLiteral("-o годится только для команд, которые меняют сохранение."));
        request.output = unmark(parser.value(output));
        if (request.output.isEmpty())
            return usageError(request, QStringLiteral("-o ждёт имя файла."));
    }
    if (parser.isSet(create)) {
        if (request.command != QLatin1String("set"))
            return usageError(request, QStringLiteral("--create годится только для команды set."));
        request.create = parser.value(create);
        if (request.create.isEmpty())
            return usageError(request, QStringLiteral("--create ждёт number или string."));
    }
    if (parser.isSet(first) || parser.isSet(bak)) {
        if (request.command != QLatin1String("restore"))
            return usageError(request, QStringLiteral("--first и --bak годятся только для команды restore."));
        if ((parser.isSet(first) && parser.isSet(bak)) || positional.size() > 1)
            return usageError(request, QStringLiteral("restore берёт одну версию: N, --first или --bak."));
        request.version = parser.isSet(first) ? QStringLiteral("--first") : QStringLiteral("--bak");
    } else if (request.command == QLatin1String("restore")) {
        request.version = positional.size() > 1 ? positional[1] : QStringLiteral("1");
    }
    if (parser.isSet(wait)) {
        bool number = false;
        const double seconds = parser.value(wait).toDouble(&number);
        if (!number || seconds < 0 || seconds > 86400)
            return usageError(request, QStringLiteral("--wait ждёт число секунд от 0 до 86400, а не «%1».")
                                           .arg(parser.value(wait)));
        request.waitMs = int(seconds * 1000);
    }
    if (parser.isSet(json)) {
        if (request.command != QLatin1String("where") && request.command != QLatin1String("diff"))
            return usageError(request, QStringLiteral("--json годится только для команд where и diff."));
        request.json = true;
    }
    if (parser.isSet(backup) || parser.isSet(includeOrder)) {
        if (request.command != QLatin1String("diff"))
            return usageError(request, QStringLiteral("--backup и --include-order годятся только для команды diff."));
        request.backup = parser.isSet(backup);
        request.includeOrder = parser.isSet(includeOrder);
    }
    if (parser.isSet(saveFolder)) {
        if (request.command != QLatin1String("where") && request.command != QLatin1String("list"))
            return usageError(request, QStringLiteral("--save-folder годится только для команд where и list."));
        request.saveFolder = unmark(parser.value(saveFolder));
        if (request.saveFolder.isEmpty())
            return usageError(request, QStringLiteral("--save-folder ждёт имя папки."));
        if (!QFileInfo(request.saveFolder).isDir())
            return refuse(request, QStringLiteral("Папка «%1» не найдена.").arg(request.saveFolder));
    }
    if (parser.isSet(settings)) {
        const QFileInfo file(unmark(parser.value(settings)));
        if (!file.isFile() || !file.isReadable())
            return usageError(request, QStringLiteral("файл настроек «%1» не читается.").arg(file.filePath()));
        loadApplicationSettings(pathBytes(file.absoluteFilePath()));
    } else {
        const SettingsLocation location = findSettingsFile();
        if (location.file.isEmpty())
            return refuse(request, QStringLiteral("vesk-save: ") + settingsNotFoundMessage(location));
        loadApplicationSettings(pathBytes(location.file));
    }

    // An edit of the save in place reads it under the folder's lock and
    // keeps the lock until the new file is in place: concurrent runs take
    // turns instead of writing over each other's edits.
    SaveFolderLock lock;
    if (command->edits && request.output.isEmpty() && !lockSaveFolder(request, lock, request.args[0])) {
        err.flush();
        return failed;
    }
    const int status = command->run(request);
    resultStream.flush();
    // diff prints its differences with exit code 1 too.
    if (status == ok || (status == failed && command->run == diffCommand))
        out << result;
    out.flush();
    err.flush();
    return status;
}

} // namespace cli

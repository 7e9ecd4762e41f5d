/*
 * Parses the vesk-save command line and runs one command from kCommands. runVeskSave first picks
 * the language and hides negative numbers from QCommandLineParser, then answers --version and
 * help. Next it matches the command and checks its positional count. It checks each option against
 * the commands that may take it, loads the settings file into the catalogue and, for an in-place
 * edit, takes the save folder's lock before calling the command's run function. kOptions feeds
 * both the parser and optionUses, and the help text is built from kCommands. The command writes
 * into a private buffer that reaches out only on success, or on diff's difference code.
 */
#include "vesksave.h"

#include <QCoreApplication>

#include "appidentity.h"
#include "commands.h"
#include "language.h"
#include "rplatform.h"
#include "rinifile.h"
#include "settingslocation.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>

#include "saveerrors.h"
#include "savefile.h"

#include <cmath>

namespace cli {

namespace {
// One row per command: a command takes between arguments and arguments + optional positional
// words. A synopsis containing " SAVE" makes the first of them request.file.
struct Command {
    const char* name;
    int arguments;  // positional arguments after the command name
    bool edits;     // writes the save (and so accepts -o OUT)
    int optional;   // further positional arguments it may take
    // Null only for help, which runVeskSave answers before any command's run is called.
    int (*run)(Request&);
    // Shown in the full help, in a command's own help and in the usage error for a wrong argument
    // count.
    const char* synopsis;
    const char* description;   // lines of --help, each ending in '\n'
    bool locksItself = false;  // takes the folder's lock itself, after reading its input
};

// The order here is the order of --help and of commandNames. description holds the source text,
// which is only marked for translation; describe translates it when it is shown.
const Command kCommands[] = {
    {"dump", 1, false, 0, dumpCommand, "dump SAVE [--compact]",
     QT_TRANSLATE_NOOP("vesk-save", "модель сохранения в JSON (с --compact в одну строку)\n")},
    {"where", 0, false, 0, whereCommand, "where [--json]",
     QT_TRANSLATE_NOOP("vesk-save",
                       "найденные папки игры (Документы, префиксы Wine и Proton):\n"
                       "путь<TAB>где найдена<TAB>число сохранений<TAB>время последнего\n")},
    {"list", 0, false, 1, listCommand, "list [FOLDER] [--json | -z]",
     QT_TRANSLATE_NOOP("vesk-save",
                       "сохранения папки игры (Save и Autosave) или папки Save/Autosave, новые первыми:\n"
                       "путь<TAB>save|autosave<TAB>заголовок<TAB>время сохранения (из файла);\n"
                       "без FOLDER — первая найденная папка игры. Путь с управляющими символами,\n"
                       "кавычкой, обратной косой чертой или байтами не в UTF-8 — в кавычках, как у git\n"
                       "(\\t, \\n, \\\", \\\\, \\NNN). С -z записи кончаются NUL, путь — его байты без кавычек.\n"
                       "С --json — в \"saves\" объекты path, kind, title, savedAt, size (имя не в UTF-8 —\n"
                       "ещё pathBytes, его байты в base64); нечитаемый файл — с error (слово) и message\n"
                       "вместо title и savedAt\n")},
    {"vars", 2, false, 0, varsCommand, "vars SAVE global|local [--json]",
     QT_TRANSLATE_NOOP("vesk-save",
                       "переменные: имя<TAB>Число|Строка<TAB>значение; с --json — в \"variables\" объекты\n"
                       "name, type, storedKind, value, text\n")},
    {"set", 4, true, 0, setCommand, "set SAVE global|local NAME VALUE [--create number|string]",
     QT_TRANSLATE_NOOP("vesk-save",
                       "значение переменной; у числовой — целое в начале VALUE (как читает \"%d\");\n"
                       "нет переменной — ошибка, если не дан --create\n")},
    {"rename", 4, true, 0, renameCommand, "rename SAVE global|local OLD NEW",
     QT_TRANSLATE_NOOP("vesk-save", "переименовать (занятое имя не принимается)\n")},
    {"retype", 4, true, 0, retypeCommand, "retype SAVE global|local NAME number|string",
     QT_TRANSLATE_NOOP("vesk-save", "сменить тип переменной\n")},
    {"delete", 3, true, 0, deleteCommand, "delete SAVE global|local NAME",
     QT_TRANSLATE_NOOP("vesk-save", "удалить переменную\n")},
    {"pers", 4, true, 0, persCommand, "pers SAVE CHARACTER FIELD VALUE",
     QT_TRANSLATE_NOOP("vesk-save",
                       "поле персонажа; CHARACTER — имя (без учёта регистра) или id персонажа (hero ...);\n"
                       "VALUE — беззнаковое 32-битное десятичное число, у trait/ability 0 или 1;\n"
                       "FIELD: money, level, experience, nextLevelExperience, skillPoints,\n"
                       "abilityPoints, strength, agility, perception, intelligence,\n"
                       "impressiveness, health, skill0..skill9, trait0..trait9, ability0..ability38\n")},
    {"location", 4, true, 0, locationCommand, "location SAVE CITY DISTRICT open|closed",
     QT_TRANSLATE_NOOP("vesk-save",
                       "открыть или закрыть район: global_disabled_<CITY>_<DISTRICT>; только районы,\n"
                       "которые показывает страница города (CITY из раздела [cities] файла настроек)\n")},
    {"restriction", 3, true, 0, restrictionCommand, "restriction SAVE global_map|map_movement allowed|forbidden",
     QT_TRANSLATE_NOOP("vesk-save", "общее ограничение; переменная, которой нет, не создаётся\n")},
    {"apply", 2, true, 0, applyCommand, "apply SAVE EDITS [--dry-run]",
     QT_TRANSLATE_NOOP(
         "vesk-save",
         "правки из JSON-файла EDITS (\"-\" — stdin) по порядку, все или ни одной, одна запись\n"
         "и одна копия .bak. EDITS — массив объектов с \"op\" и полями команды:\n"
         "  {\"op\":\"set\",\"list\":\"global\",\"name\":\"q_stage\",\"value\":3}\n"
         "  {\"op\":\"create\",\"list\":\"local\",\"name\":\"n\",\"type\":\"string\",\"value\":\"текст\"}\n"
         "  {\"op\":\"rename\",\"list\":\"global\",\"name\":\"old\",\"newName\":\"new\"}\n"
         "  {\"op\":\"retype\",\"list\":\"global\",\"name\":\"x\",\"type\":\"number\"}\n"
         "  {\"op\":\"delete\",\"list\":\"local\",\"name\":\"x\"}\n"
         "  {\"op\":\"character\",\"character\":\"hero\",\"field\":\"money\",\"value\":50000}\n"
         "  {\"op\":\"location\",\"city\":\"NORCITY\",\"district\":\"ungan\",\"state\":\"open\"}\n"
         "  {\"op\":\"restriction\",\"restriction\":\"global_map\",\"state\":\"forbidden\"}\n"
         "Отказ в одной правке — её номер (с 0) и причина в stderr, файл не меняется.\n"
         "--dry-run: ничего не записывает, печатает правки, которые что-то меняют:\n"
         "номер<TAB>op<TAB>что изменится\n"),
     true},
    {"export", 3, false, 0, exportCommand, "export SAVE global|local FILE",
     QT_TRANSLATE_NOOP("vesk-save", "список переменных в текстовый файл (Windows-1251, CR LF)\n")},
    {"resave", 1, true, 0, resaveCommand, "resave SAVE",
     QT_TRANSLATE_NOOP("vesk-save", "прочитать и записать без изменений\n")},
    {"backups", 1, false, 0, backupsCommand, "backups SAVE",
     QT_TRANSLATE_NOOP("vesk-save", "история резервных копий: N<TAB>время (UTC)<TAB>размер<TAB>заголовок\n")},
    {"restore", 1, true, 1, restoreCommand, "restore SAVE [N|--first|--bak]",
     QT_TRANSLATE_NOOP("vesk-save",
                       "вернуть версию N из истории (1 — последняя), первую или .bak;\n"
                       "текущий файл сначала уходит в историю\n")},
    {"diff", 1, false, 1, diffCommand, "diff A B [--json] [--include-order] | diff SAVE --backup",
     QT_TRANSLATE_NOOP("vesk-save",
                       "что отличается: строка на отличие (global.q_bridge_stage: 2 → 3, + local.l_chest_29 = 12);\n"
                       "с --backup — сохранение и его копия .bak (она — старая сторона); --include-order — и порядок\n"
                       "записей в списках. Код 0 — одинаковы, 1 — отличаются, 2 — ошибка в командной строке\n"
                       "или файл не читается\n")},
    {"help", 0, false, 1, nullptr, "help [COMMAND]",
     QT_TRANSLATE_NOOP("vesk-save", "справка (по одной команде: vesk-save help COMMAND)\n")},
};

// Every option the tool takes, and the commands it is for (the checks below
// refuse it elsewhere); the manual page and the bash completion are tested
// against this table. "*" is every command, "edits" those that write a save.
struct OptionEntry {
    const char* names;      // comma-separated, the long name last
    const char* valueName;  // the value's name, empty when it takes none
    const char* commands;   // space-separated
    const char* values;     // the words the value can be, empty when it is free
};
// The parser registers each entry under all its names, and runVeskSave asks isSet by the long
// name. The commands column is checked again by hand in runVeskSave.
const OptionEntry kOptions[] = {
    {"h,help", "", "*", ""},
    {"version", "", "*", ""},
    {"settings", "INI", "*", ""},
    {"lang", "LANG", "*", "ru en"},
    {"o,output", "OUT", "edits", ""},
    {"v,verbose", "", "edits", ""},
    {"wait", "SECONDS", "edits", ""},
    {"single-thread", "", "edits", ""},
    {"create", "KIND", "set", "number string"},
    {"first", "", "restore", ""},
    {"bak", "", "restore", ""},
    {"save-folder", "DIR", "where list", ""},
    {"json", "", "where list vars diff", ""},
    {"z", "", "list", ""},
    {"compact", "", "dump", ""},
    {"dry-run", "", "apply", ""},
    {"backup", "", "diff", ""},
    {"include-order", "", "diff", ""},
};

// Linear search by exact name; null for an unknown name.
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
    // Only a dash followed by a digit counts: "-5" and "-1.5" are marked, while "-o", "-z" and
    // "--5" are not.
    static const QRegularExpression negative(QStringLiteral("^-[0-9]"));
    QStringList marked;
    bool afterDashes = false;
    for (const QString& a : arguments) {
        afterDashes = afterDashes || a == QLatin1String("--");
        // afterDashes is set on "--" itself, so "--" and everything after it pass unchanged; the
        // parser already takes those as positional.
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
    return QCoreApplication::translate("vesk-save", "Файл настроек: %1\n").arg(location.file);
}

// Whether two paths name one existing file (a link followed, a hard link too).
bool sameFile(const QString& a, const QString& b)
{
    return platform::sameFile(pathBytes(a).c_str(), pathBytes(b).c_str());
}

// The value of --lang (also "--lang=xx"), read before the parser so that
// the parser's own complaints come in the chosen language.
std::optional<QString> languageArgument(const QStringList& arguments)
{
    // Starts at 1 to skip the program name and stops at "--". A "--lang" that is the last argument
    // returns an empty value rather than nothing, so it still counts as a given language.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--lang"))
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (a.startsWith(QLatin1String("--lang=")))
            return a.mid(7);
    }
    return std::nullopt;
}

// Refuses with the reason the save layer gives for code about path.
int refuseWithReason(Request& request, uint32_t code, const QString& path)
{
    // The reason text comes from an rObject given the error code and the path in bytes, the same
    // way the save layer reports its own errors.
    rObject why;
    why.setError(code, pathBytes(path).c_str());
    request.err << messageStart(request) << reasonText(why) << '\n';
    request.err.flush();
    return failed;
}

QString unmark(QString text)
{
    // Only one leading mark is removed, and markNegativeNumbers adds at most one.
    if (text.startsWith(kValueMark))
        text.remove(0, 1);
    return text;
}
}  // namespace

// A command's description lines, each indented.
static QString describe(const Command& command, const QString& indent)
{
    QString text;
    // Splits on the newlines that end each description line; SkipEmptyParts drops the empty piece
    // after the final '\n'.
    for (const QString& line :
         QCoreApplication::translate("vesk-save", command.description).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += indent + line + QLatin1Char('\n');
    return text;
}

static QString commandHelp(const Command& command)
{
    // The synopsis is indented by two spaces and the description lines by six, as in the option
    // list.
    return QStringLiteral("  ") + QLatin1String(command.synopsis) + QLatin1Char('\n')
        + describe(command, QStringLiteral("      "));
}

QString helpText()
{
    QString commands;
    for (const Command& command : kCommands)
        commands += commandHelp(command);
    // The two translatable halves surround the command list, so the command lines come from
    // kCommands and not from the translation.
    return QCoreApplication::translate(
               "vesk-save",
               "Использование: vesk-save [--settings INI] КОМАНДА АРГУМЕНТЫ...\n"
               "\n"
               "Читает и правит сохранения игры тем же ядром, что и редактор VeskSaveEditor.\n"
               "Вывод в UTF-8, аргументы в UTF-8; текст, которого нет в Windows-1251, не принимается.\n"
               "\n"
               "Команды:\n")
        + commands
        + QCoreApplication::translate(
               "vesk-save",
               "\n"
               "Параметры:\n"
               "  --settings INI                файл настроек (по умолчанию найденный VeskSaveEditor.ini, см. ниже)\n"
               "  -o, --output OUT              команды правки пишут в OUT; SAVE не меняется, копия .bak не делается\n"
               "                                (OUT, который и есть SAVE или ссылка на него, — правка на месте)\n"
               "  -v, --verbose                 команды правки печатают, что изменилось (по строке на правку)\n"
               "  --dry-run                     (apply) только показать изменения, ничего не записывать\n"
               "  --create number|string        (set) создать переменную этого типа, если её нет\n"
               "  --save-folder DIR             (where, list) папка игры, которую искать первой\n"
               "  --json                        (where, list, vars, diff) вывод в JSON\n"
               "  -z                            (list) записи через NUL, пути — их байты, без кавычек\n"
               "  --backup                      (diff) сравнить с копией .bak\n"
               "  --include-order               (diff) сравнивать и порядок записей в списках переменных\n"
               "  --compact                     (dump) JSON в одну строку\n"
               "  --wait SECONDS                сколько ждать, пока другая программа пишет в ту же папку\n"
               "                                (по умолчанию 60; 0 — не ждать)\n"
               "  --single-thread               сжимать записываемое сохранение одним потоком zlib\n"
               "                                на одном ядре (по умолчанию сжатие идёт на всех ядрах)\n"
               "  --lang ru|en                  язык сообщений (по умолчанию язык системы: LC_ALL, LC_MESSAGES, LANG)\n"
               "  -h, --help                    эта справка; КОМАНДА --help — справка по команде\n"
               "  --version                     версия программы\n"
               "\n"
               "Без -o правка записывается как в редакторе: через временный файл, прежний файл\n"
               "остаётся рядом с расширением .bak, новый занимает его место. Команды правки\n"
               "при успехе ничего не печатают (с -v — что изменилось).\n"
               "Отрицательное число пишется как есть (-5); текст, начинающийся с '-', — после \"--\".\n"
               "\n"
               "Код завершения: 0 — успех; 1 — сохранение не читается или не записывается, правка\n"
               "не принята, не найдены папка игры или сохранения либо stdout не принял вывод\n"
               "(причина в stderr; закрытый канал — без сообщения); 2 — ошибка в командной строке\n"
               "или в файле правок. При ошибке stdout пуст.\n"
               "\n"
               "VeskSaveEditor.ini ищется рядом с программой, затем в ../share/VeskSaveEditor/ от её папки,\n"
               "затем в VeskSaveEditor/ папок данных XDG (~/.local/share, затем каждой из XDG_DATA_DIRS).\n");
}

QString versionText()
{
    return QStringLiteral("vesk-save %1\n").arg(QLatin1String(appidentity::kVersion));
}

QStringList commandNames()
{
    QStringList names;
    for (const Command& c : kCommands)
        names << QLatin1String(c.name);
    return names;
}

// Expands kOptions into each option's names, value name, allowed values and commands, in table
// order.
std::vector<OptionUse> optionUses()
{
    std::vector<OptionUse> uses;
    for (const OptionEntry& entry : kOptions) {
        OptionUse use;
        // "o,output" gives {"o", "output"}; the last item is the long name.
        use.names = QString::fromLatin1(entry.names).split(QLatin1Char(','));
        use.valueName = QLatin1String(entry.valueName);
        use.values = QString::fromLatin1(entry.values).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "*" names every command, "edits" every command with edits set, and any other word one
        // command by name. contains keeps a command listed once when two words name it.
        for (const QString& which : QString::fromLatin1(entry.commands).split(QLatin1Char(' '))) {
            for (const Command& c : kCommands) {
                const bool named = which == QLatin1String(c.name) || which == QLatin1String("*")
                    || (which == QLatin1String("edits") && c.edits);
                if (named && !use.commands.contains(QLatin1String(c.name)))
                    use.commands << QLatin1String(c.name);
            }
        }
        uses.push_back(use);
    }
    return uses;
}

int runVeskSave(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    // Each option is registered under all its names; the second argument is the option's
    // description, here just its long name.
    for (const OptionUse& option : optionUses())
        parser.addOption(QCommandLineOption(option.names, option.names.constLast(), option.valueName));
    // The options by their long names.
    const QString help = "help", version = "version", settings = "settings", output = "output", create = "create",
                  wait = "wait", first = "first", bak = "bak", saveFolder = "save-folder", json = "json",
                  verbose = "verbose", dryRun = "dry-run", backup = "backup", includeOrder = "include-order",
                  compact = "compact", singleThread = "single-thread", nulTerminated = "z";

    // What the command prints reaches out only when it succeeds.
    QString result;
    QTextStream resultStream(&result);
    Request request{.out = resultStream, .err = err};

    // The language first, so that every message, the parser's too, speaks it.
    const std::optional<QString> langValue = languageArgument(arguments);
    // An unknown --lang gives no language. The system language is applied anyway, so the refusal
    // itself is readable, and the run then ends as a usage error; --lang=de is such a case.
    const std::optional<Language> language = langValue ? languageFromCode(*langValue) : systemLanguage();
    applyLanguage(language.value_or(systemLanguage()));
    if (!language)
        return usageError(
            request, QCoreApplication::translate("vesk-save", "неизвестный язык «%1»: есть ru и en.").arg(*langValue));
    // Negative numbers are marked before parsing, so "-5" reaches the positional arguments instead
    // of failing as an unknown option.
    if (!parser.parse(markNegativeNumbers(arguments)))
        return usageError(request, parser.errorText());
    // --version is answered before help and before the command is looked up, so any command given
    // with it is ignored.
    if (parser.isSet(version)) {
        out << versionText();
        out.flush();
        return ok;
    }
    QStringList positional;
    for (const QString& a : parser.positionalArguments())
        positional << unmark(a);
    // "help COMMAND" and "COMMAND --help" show that command's usage.
    const bool helpCommand = !positional.isEmpty() && positional.front() == QLatin1String("help");
    if (parser.isSet(help) || helpCommand) {
        // For "help X" the topic is the second word, and for "X --help" the first. "help" or
        // "--help" alone has no topic and prints the full help.
        const QString topic = positional.value(helpCommand ? 1 : 0);
        // help with more than one topic is a usage error, but "X Y --help" shows X's help because
        // the extra words are ignored there.
        if (topic.isEmpty() || (helpCommand && positional.size() > 2)) {
            if (helpCommand && positional.size() > 2)
                return usageError(request, QCoreApplication::translate("vesk-save", "нужно: vesk-save help [COMMAND]"));
            out << helpText() << settingsFileText();
        } else if (const Command* command = findCommand(topic)) {
            out << QCoreApplication::translate("vesk-save", "Использование: vesk-save [--settings INI] ")
                << QLatin1String(command->synopsis) << "\n\n"
                << describe(*command, QStringLiteral("  ")) << "\n"
                << QCoreApplication::translate("vesk-save", "Все команды и параметры: vesk-save --help") << "\n";
        } else {
            return usageError(request,
                              QCoreApplication::translate("vesk-save", "неизвестная команда «%1».").arg(topic));
        }
        out.flush();
        return ok;
    }
    if (positional.isEmpty())
        return usageError(request, QCoreApplication::translate("vesk-save", "не указана команда."));

    // takeFirst removes the command word, so request.args starts with the command's first
    // argument.
    request.command = positional.takeFirst();
    const Command* command = findCommand(request.command);
    if (!command)
        return usageError(request,
                          QCoreApplication::translate("vesk-save", "неизвестная команда «%1».").arg(request.command));
    // Example: set has 4 arguments and 0 optional, so exactly four words must follow it; list has
    // 0 and 1, so it takes zero or one.
    if (positional.size() < command->arguments || positional.size() > command->arguments + command->optional)
        return usageError(
            request,
            QCoreApplication::translate("vesk-save", "нужно: vesk-save %1").arg(QLatin1String(command->synopsis)));
    request.args = positional;
    // Commands whose synopsis names SAVE record it as request.file; where, list and help do not.
    if (QByteArray(command->synopsis).contains(" SAVE"))
        request.file = request.args.constFirst();
    if (parser.isSet(output)) {
        if (!command->edits)
            return usageError(
                request,
                QCoreApplication::translate("vesk-save", "-o годится только для команд, которые меняют сохранение."));
        // The value is unmarked, since an output name such as "-5" was marked before parsing.
        request.output = unmark(parser.value(output));
        if (request.output.isEmpty())
            return usageError(request, QCoreApplication::translate("vesk-save", "-o ждёт имя файла."));
        // OUT that is the save itself (by another name or through a link)
        // is an edit in place: under the folder's lock and with a backup.
        if (sameFile(request.output, request.args[0]))
            request.output.clear();
        else if (!isReplaceableSaveTarget(pathBytes(request.output)))
            return refuseWithReason(request, erSaveTargetNotFile, request.output);
    }
    // A save named "*.bak" would be its own backup.
    if (command->edits && request.output.isEmpty() && isNamedAsBackup(resolvedSavePath(pathBytes(request.args[0]))))
        return refuseWithReason(request, erSaveIsBackup, request.args[0]);
    if (parser.isSet(create)) {
        if (request.command != QLatin1String("set"))
            return usageError(request,
                              QCoreApplication::translate("vesk-save", "--create годится только для команды set."));
        // Only emptiness is checked here; setCommand refuses words other than number and string.
        request.create = parser.value(create);
        if (request.create.isEmpty())
            return usageError(request, QCoreApplication::translate("vesk-save", "--create ждёт number или string."));
    }
    if (parser.isSet(first) || parser.isSet(bak)) {
        if (request.command != QLatin1String("restore"))
            return usageError(
                request,
                QCoreApplication::translate("vesk-save", "--first и --bak годятся только для команды restore."));
        // positional still holds SAVE, so a size above 1 means an N was given alongside --first or
        // --bak.
        if ((parser.isSet(first) && parser.isSet(bak)) || positional.size() > 1)
            return usageError(
                request, QCoreApplication::translate("vesk-save", "restore берёт одну версию: N, --first или --bak."));
        // request.version ends up holding either a number or one of these two words.
        request.version = parser.isSet(first) ? QStringLiteral("--first") : QStringLiteral("--bak");
    } else if (request.command == QLatin1String("restore")) {
        // Without N, restore takes version 1, the most recent one in the history.
        request.version = positional.size() > 1 ? positional[1] : QStringLiteral("1");
    }
    if (parser.isSet(wait)) {
        bool number = false;
        // Fractions are accepted: --wait 0.5 gives 500 ms. The upper bound, 86400 s, is 86 400 000
        // ms, well inside an int.
        const double seconds = parser.value(wait).toDouble(&number);
        if (!number || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
            return usageError(
                request,
                QCoreApplication::translate("vesk-save", "--wait ждёт число секунд от 0 до 86400, а не «%1».")
                    .arg(parser.value(wait)));
        // The conversion truncates toward zero: 0.0009 s gives 0 ms, that is, no waiting.
        request.waitMs = int(seconds * 1000);
    }
    request.singleThread = parser.isSet(singleThread);
    // From here on, each option is checked against the commands it is for, as listed in kOptions;
    // a mismatch is a usage error.
    if (parser.isSet(json)) {
        if (request.command != QLatin1String("where") && request.command != QLatin1String("list")
            && request.command != QLatin1String("vars") && request.command != QLatin1String("diff"))
            return usageError(
                request,
                QCoreApplication::translate("vesk-save", "--json годится только для команд where, list, vars и diff."));
        request.json = true;
    }
    if (parser.isSet(nulTerminated)) {
        if (request.command != QLatin1String("list"))
            return usageError(request, QCoreApplication::translate("vesk-save", "-z годится только для команды list."));
        // -z is checked after --json, so the combination of the two can be refused here.
        if (request.json)
            return usageError(request, QCoreApplication::translate("vesk-save", "-z и --json вместе не годятся."));
        request.nulTerminated = true;
    }
    if (parser.isSet(compact)) {
        if (request.command != QLatin1String("dump"))
            return usageError(request,
                              QCoreApplication::translate("vesk-save", "--compact годится только для команды dump."));
        request.compact = true;
    }
    if (parser.isSet(dryRun)) {
        if (request.command != QLatin1String("apply"))
            return usageError(request,
                              QCoreApplication::translate("vesk-save", "--dry-run годится только для команды apply."));
        request.dryRun = true;
    }
    if (parser.isSet(verbose)) {
        if (!command->edits)
            return usageError(
                request,
                QCoreApplication::translate("vesk-save", "-v годится только для команд, которые меняют сохранение."));
        request.verbose = true;
    }
    if (parser.isSet(backup) || parser.isSet(includeOrder)) {
        if (request.command != QLatin1String("diff"))
            return usageError(request,
                              QCoreApplication::translate(
                                  "vesk-save", "--backup и --include-order годятся только для команды diff."));
        request.backup = parser.isSet(backup);
        request.includeOrder = parser.isSet(includeOrder);
    }
    if (parser.isSet(saveFolder)) {
        if (request.command != QLatin1String("where") && request.command != QLatin1String("list"))
            return usageError(
                request,
                QCoreApplication::translate("vesk-save", "--save-folder годится только для команд where и list."));
        // The folder must exist before the command runs; a missing one is a refusal, not a usage
        // error.
        request.saveFolder = unmark(parser.value(saveFolder));
        if (request.saveFolder.isEmpty())
            return usageError(request, QCoreApplication::translate("vesk-save", "--save-folder ждёт имя папки."));
        // pathKind must report a folder, so a file of that name is refused as not found too.
        if (pathKind(request.saveFolder) != platform::FileKind::folder)
            return refuse(request,
                          QCoreApplication::translate("vesk-save", "Папка «%1» не найдена.")
                              .arg(readablePath(request.saveFolder)));
    }
    if (parser.isSet(settings)) {
        // A relative path is made absolute from the current directory before use.
        const QFileInfo file(unmark(parser.value(settings)));
        const rString bytes = pathBytes(file.absoluteFilePath());
        // The file is opened once only to prove it can be read, then closed again; fromFile reads
        // it by path. A folder or other non-regular file counts as unreadable.
        const int readable = platform::kindOf(bytes.c_str()) == platform::FileKind::regular
            ? platform::openFile(bytes.c_str(), platform::openRead)
            : -1;
        if (readable < 0)
            return usageError(request,
                              QCoreApplication::translate("vesk-save", "файл настроек «%1» не читается.")
                                  .arg(readablePath(file.filePath())));
        platform::closeFile(readable);
        request.catalogue = GameCatalogue::fromFile(bytes);
    } else {
        // Without --settings, a settings file that cannot be found refuses every command that gets
        // this far.
        const SettingsLocation location = findSettingsFile();
        if (location.file.isEmpty())
            return refuse(request, QStringLiteral("vesk-save: ") + settingsNotFoundMessage(location));
        request.catalogue = GameCatalogue::fromFile(pathBytes(location.file));
    }

    // An edit of the save in place reads it under the folder's lock and
    // keeps the lock until the new file is in place: concurrent runs take
    // turns instead of writing over each other's edits.
    SaveFolderLock lock;
    // Skipped for commands that do not edit, for -o runs that write elsewhere, and for apply,
    // whose locksItself makes it lock after reading its input.
    if (command->edits && !command->locksItself && request.output.isEmpty()
        && !lockSaveFolder(request, lock, request.args[0])) {
        // A lock failure returns failed with nothing written to out.
        err.flush();
        return failed;
    }
    const int status = command->run(request);
    // After run, the buffer holds the command's output. It is passed on only for ok or for diff's
    // failed code, so stdout stays empty on any other error.
    resultStream.flush();
    // diff prints its differences with exit code 1 too.
    if (status == ok || (status == failed && command->run == diffCommand))
        out << result;
    out.flush();
    err.flush();
    return status;
}

}  // namespace cli

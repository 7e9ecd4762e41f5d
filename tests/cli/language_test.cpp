// The tool's messages in Russian and English, chosen by the locale
// (LC_ALL, LC_MESSAGES, LANG) or by --lang; the machine-readable output the
// same in both; an unknown language a usage error.
#include "clifixture.h"

#include "samplegen/broken.h"
#include "samplegen/save.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// Opening sentence of a load failure in Russian; each language test expects stderr to start with
// the program name, the quoted file and then this sentence, so rewording the tool's message means
// changing it here too.
const QString kRussianLoadError = QStringLiteral("Ошибка загрузки файла сохранения.");
const QString kEnglishLoadError = QStringLiteral("Error loading the save file.");
}  // namespace

// No state of its own: dir, save and original come from the shared CLI fixture.
class ToolLanguage : public CliTest {};

TEST_F(ToolLanguage, MessagesFollowTheLocaleAndLang)
{
    // This path is never created, so dump fails with exit code 1 and a not-found reason in every
    // case, whatever the language.
    const std::string missing = dir.file("quick.sav.missing");
    // Each case sets the variables whose order of precedence it checks; an empty value such as
    // "LC_ALL=" keeps an inherited value out, since main sets LC_MESSAGES to Russian for the whole
    // test run.
    const struct {
        const char* what;
        QStringList environment;
        QStringList language;  // arguments before the command
        // True when English is expected; the C locale counts as English.
        bool english;
    } cases[] = {
        {"LANG=en", {"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"}, {}, true},
        {"LANG=ru", {"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"}, {}, false},
        {"LC_MESSAGES over LANG", {"LC_ALL=", "LC_MESSAGES=en_GB.UTF-8", "LANG=ru_RU.UTF-8"}, {}, true},
        {"LC_ALL over both", {"LC_ALL=ru_RU.UTF-8", "LC_MESSAGES=en_GB.UTF-8", "LANG=en_US.UTF-8"}, {}, false},
        {"C locale", {"LC_ALL=", "LC_MESSAGES=", "LANG=C"}, {}, true},
        {"--lang en over a Russian locale", {"LC_ALL=ru_RU.UTF-8"}, {"--lang", "en"}, true},
        {"--lang=ru over an English locale", {"LC_ALL=en_US.UTF-8"}, {"--lang=ru"}, false},
    };
    for (const auto& c : cases) {
        // The language arguments go before the command name, as a user would type them.
        const RunResult r = runTool(c.language + QStringList{"dump", q(missing)}, c.environment);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        // Every message starts with the program and the file it is about.
        const QString start = QStringLiteral("vesk-save: %1: ").arg(q(missing));
        // The program and file prefix stays fixed in both languages; only the sentence after it
        // changes.
        EXPECT_TRUE(r.err.startsWith(start + (c.english ? kEnglishLoadError : kRussianLoadError)))
            << c.what << ": " << r.err.toStdString();
        // The reason composed from the core's code is in the same language.
        EXPECT_TRUE(r.err.contains(c.english ? QStringLiteral("was not found") : QStringLiteral("не найден")))
            << c.what << ": " << r.err.toStdString();

        // The argument parser's own complaints too.
        const RunResult usage = runTool(c.language + QStringList{"--bogus", "dump", q(save)}, c.environment);
        // An unknown option is a usage error with exit code 2, kept apart from the load failure's
        // 1.
        EXPECT_EQ(usage.exitCode, 2) << c.what;
        EXPECT_TRUE(usage.err.startsWith(QStringLiteral("vesk-save: "))) << usage.err.toStdString();
        // Checked both ways: the English hint must appear exactly when English is expected, so a
        // Russian run that leaks English text fails.
        EXPECT_EQ(usage.err.contains(QStringLiteral("Help: vesk-save --help")), c.english)
            << c.what << ": " << usage.err.toStdString();
        EXPECT_EQ(usage.err.contains(QStringLiteral("Unknown option")), c.english)
            << c.what << ": " << usage.err.toStdString();
    }
}

TEST_F(ToolLanguage, MachineReadableOutputDoesNotChange)
{
    // Output of dump and vars must be byte for byte the same under ru and en, so scripts that
    // parse it do not depend on the language.
    for (const QStringList& command : {QStringList{"dump", q(save)}, QStringList{"vars", q(save), "global"}}) {
        const RunResult ru = runTool(QStringList{"--lang", "ru"} + command);
        const RunResult en = runTool(QStringList{"--lang", "en"} + command);
        ASSERT_EQ(ru.exitCode, 0) << ru.err.toStdString();
        ASSERT_EQ(en.exitCode, 0) << en.err.toStdString();
        EXPECT_EQ(ru.out, en.out) << command.join(' ').toStdString();
    }
    // The type column keeps the game's words in both languages.
    EXPECT_TRUE(runTool({"--lang", "en", "vars", q(save), "global"}).out.contains(QStringLiteral("\tЧисло\t")));
}

TEST_F(ToolLanguage, AnUnknownLanguageIsAUsageError)
{
    // An unknown code as a separate argument, an unknown code in the = form, and --lang with no
    // value at all.
    for (const QStringList& language : {QStringList{"--lang", "de"}, QStringList{"--lang=xx"}, QStringList{"--lang"}}) {
        const RunResult r = runTool(language + QStringList{"dump", q(save)});
        EXPECT_EQ(r.exitCode, 2) << language.join(' ').toStdString();
        // Nothing reaches stdout: the command is refused before dump runs.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("vesk-save: "))) << r.err.toStdString();
    }
}

// Each refusal is run once per language and must carry that language's reason, worded through the
// same save path prefix.
TEST_F(ToolLanguage, RefusedEditsAreWordedInTheLanguage)
{
    const struct {
        QStringList command;
        const char* russian;
        const char* english;
    } cases[] = {
        {{"set", q(save), "global", "cli_number", "abc"}, "не число", "is not a number"},
        {{"set", q(save), "global", "cli_number", "99999999999"}, "не помещается", "does not fit"},
        {{"rename", q(save), "global", "cli_number", "cli_text"}, "уже существует", "already exists"},
        {{"set", q(save), "global", "cli_text", QString(70, 'x')}, "длиннее 63 байт", "longer than 63 bytes"},
    };
    for (const auto& c : cases) {
        for (const char* language : {"ru", "en"}) {
            const bool english = QLatin1String(language) == QLatin1String("en");
            const RunResult r = runTool(QStringList{"--lang", language} + c.command);
            EXPECT_EQ(r.exitCode, 1) << c.command.join(' ').toStdString();
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("vesk-save: %1: ").arg(q(save)))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(english ? c.english : c.russian))) << r.err.toStdString();
        }
    }
    // None of the refused edits writes anything: the save still holds its starting bytes after all
    // eight runs.
    EXPECT_EQ(readBytes(save), original);
}

// The places the save core names in a reason (a header field, a variable
// list) are worded in the language too; names from the save stay as they are.
TEST_F(ToolLanguage, PlacesInReasonsAreWordedInTheLanguage)
{
    // Each kind of damage makes the save core name a place; the expected text differs per language
    // while the variable name from the save stays the same.
    const struct {
        samplegen::Broken kind;
        QString english;
        QString russian;
    } cases[] = {
        {samplegen::Broken::NulInVarName, QStringLiteral("list of global variables, variable “cnt_boss_killed”"),
         QStringLiteral("список глобальных переменных, переменная «cnt_boss_killed»")},
        {samplegen::Broken::NulInTitle, QStringLiteral("(title)"), QStringLiteral("(название)")},
        {samplegen::Broken::VarListCut, QStringLiteral("The list of global variables cannot be read."),
         QStringLiteral("Список глобальных переменных не читается.")},
    };
    for (const auto& c : cases) {
        const samplegen::EncodedSave encoded = samplegen::encode(samplegen::brokenSave(c.kind, 3));
        // The damaged save replaces the fixture's save for each case, so every dump reads a fresh
        // file.
        writeBytes(save, std::string(encoded.bytes.begin(), encoded.bytes.end()));
        const RunResult english = runTool({"--lang", "en", "dump", q(save)});
        EXPECT_TRUE(english.err.contains(c.english)) << english.err.toStdString();
        // The English reason must hold no Cyrillic letter; Ё and ё are listed apart because they
        // lie outside the range А to я.
        EXPECT_FALSE(english.err.contains(QRegularExpression(QStringLiteral("[А-яЁё]")))) << english.err.toStdString();
        const RunResult russian = runTool({"--lang", "ru", "dump", q(save)});
        EXPECT_TRUE(russian.err.contains(c.russian)) << russian.err.toStdString();
    }
}

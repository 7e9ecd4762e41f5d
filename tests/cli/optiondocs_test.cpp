// The manual page and the bash completion against the tool's own option
// table: every option, the commands it is for and the words its value takes.
#include "vesksave.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace {

// Opens the file under the distribution folder that the build passes in as VESK_DIST_DIR; a failed
// open is only an EXPECT, so the test goes on with an empty string and the later contains() checks
// report every missing name.
QString distFile(const char* name)
{
    QFile file(QStringLiteral(VESK_DIST_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// An option as groff spells it: "\-\-dry\-run", "\-o".
QString manSpelling(const QString& name)
{
    // Each hyphen inside the name becomes \- as well, so "dry-run" turns into "\-\-dry\-run" and a
    // one-letter "o" into "\-o".
    QString dashed = name;
    dashed.replace(QLatin1Char('-'), QLatin1String("\\-"));
    return (name.size() == 1 ? QStringLiteral("\\-") : QStringLiteral("\\-\\-")) + dashed;
}

// One-letter names take a single dash and longer names take two, as typed on the command line: "o"
// gives "-o", "json" gives "--json".
QString cliSpelling(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// What the completion offers for the words (the last one being completed).
QSet<QString> completions(const QStringList& words)
{
    // bash -c takes "_" as $0 and the completion script as $1; the script sources $1, shifts it
    // away, and sets COMP_WORDS to the remaining words with COMP_CWORD at the last one before
    // calling _vesk_save. COMPREPLY is then printed one entry per line.
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               QStringList{"-c",
                           "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _vesk_save; "
                           "printf '%s\\n' \"${COMPREPLY[@]}\"",
                           "_", QStringLiteral(VESK_DIST_DIR "/vesk-save.bash")}
                   + words);
    // Waits at most ten seconds, so a completion function that hangs fails the test instead of
    // blocking it.
    EXPECT_TRUE(bash.waitForFinished(10000));
    QSet<QString> offered;
    // Empty lines are skipped, so an empty COMPREPLY gives an empty set and not a set holding "".
    for (const QString& line : QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        offered.insert(line);
    return offered;
}

TEST(OptionDocs, TheManualPageNamesEveryOptionCommandAndValue)
{
    const QString page = distFile("vesk-save.1.in");
    // The leading and trailing newlines make this match only a real ".SH OPTIONS" heading line.
    // Position 0 is ruled out because the match starts with the newline before the heading.
    const qsizetype options = page.indexOf(QLatin1String("\n.SH OPTIONS\n"));
    ASSERT_GT(options, 0);
    // The section runs up to the next ".SH " heading after it. If there is none, indexOf gives -1,
    // the length goes negative, and mid() takes the rest of the page.
    const QString optionsSection = page.mid(options, page.indexOf(QLatin1String("\n.SH "), options + 1) - options);
    for (const cli::OptionUse& option : cli::optionUses()) {
        for (const QString& name : option.names)
            EXPECT_TRUE(optionsSection.contains(manSpelling(name))) << name.toStdString();
        for (const QString& value : option.values)
            EXPECT_TRUE(optionsSection.contains(value))
                << option.names.constLast().toStdString() << " " << value.toStdString();
    }
    // Each command must open a .TP item as ".B", ".BI" or ".BR", with an optional quote before it.
    // The \b keeps "set" from matching inside a longer word such as "settings".
    for (const QString& command : cli::commandNames())
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\n\\.TP\\n\\.B[IR]? \"?%1\\b").arg(command))))
            << command.toStdString();
    // Each variable is looked for only in the ENVIRONMENT section, cut out with the same
    // next-heading rule as OPTIONS.
    for (const char* variable :
         {"VESK_HISTORY_VERSIONS", "VESK_HISTORY_MB", "XDG_DATA_HOME", "WINEPREFIX", "LANG", "LC_ALL", "LC_MESSAGES"})
        EXPECT_TRUE(page.section(QLatin1String("\n.SH ENVIRONMENT\n"), 1)
                        .section(QLatin1String("\n.SH "), 0, 0)
                        .contains(QLatin1String(variable)))
            << variable;
    EXPECT_TRUE(page.contains(QLatin1String("VeskSaveEditor/backups/")));
}

TEST(OptionDocs, TheCompletionOffersEachCommandItsOwnOptionsAndTheirValues)
{
    const QStringList commands = cli::commandNames();
    const std::vector<cli::OptionUse> options = cli::optionUses();
    for (const QString& command : commands) {
        // "--" is offered after every command, besides the command's own options.
        QSet<QString> expected{QStringLiteral("--")};
        for (const cli::OptionUse& option : options)
            if (option.commands.contains(command))
                for (const QString& name : option.names)
                    expected.insert(cliSpelling(name));
        // Completing a lone "-" after a command must offer exactly that command's options in every
        // spelling, none from other commands and nothing more.
        EXPECT_EQ(completions({"vesk-save", command, "-"}), expected) << command.toStdString();
    }
    for (const cli::OptionUse& option : options) {
        if (option.values.isEmpty())
            continue;
        const QSet<QString> values(option.values.begin(), option.values.end());
        // Values are completed after the option's last name, under the first command that takes
        // it. The empty final word stands for the word still being typed.
        EXPECT_EQ(completions({"vesk-save", option.commands.constFirst(), cliSpelling(option.names.constLast()), ""}),
                  values)
            << option.names.constLast().toStdString();
    }
    QSet<QString> all(commands.begin(), commands.end());
    // With only the program name typed, the completion offers exactly the command names.
    EXPECT_EQ(completions({"vesk-save", ""}), all);
}

}  // namespace

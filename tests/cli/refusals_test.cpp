// Edits the tool refuses (exit 1) and command lines it does not take (exit 2):
// the reason on stderr, nothing on stdout, the save untouched.
#include "clifixture.h"

namespace {

using Refusals = CliTest;

TEST_F(Refusals, RefusedEditsChangeNothing)
{
    struct Case {
        QStringList arguments;  // after the save's path
        QString reason;         // part of stderr
    };
    // 64 characters, one more than the 63 named in the refusals.
    const QString tooLong(64, 'x');
    // Each case gets the save path put in right after the command. Every one must exit 1 with the
    // quoted reason.
    const Case cases[] = {
        {{"set", "global", "nope", "1"}, "«nope»"},
        {{
             "delete",
             "local",
             "cli_number",
         },
         "«cli_number»"},
        {{"retype", "global", "nope", "number"}, "«nope»"},
        {{"rename", "global", "nope", "other"}, "«nope»"},
        {{"rename", "global", "cli_number", " cli_text "}, "Переменная с таким именем уже существует."},
        {{"set", "global", "cli_number", "abc"}, "«abc»"},
        {{"set", "global", "cli_number", "  "}, "не число"},
        {{"set", "global", "cli_number", "99999999999"}, "не помещается"},
        {{"set", "global", "cli_text", tooLong}, "63"},
        {{"rename", "global", "cli_text", tooLong}, "63"},
        {{"set", "global", "new", tooLong, "--create", "string"}, "63"},
        {{"set", "global", "cli_text", "日本"}, "«日»"},
        {{"set", "global", "名前", "1", "--create", "number"}, "Windows-1251"},
        {{"pers", "Никто", "money", "1"}, "Артём, Лиса"},
        {{"pers", "Артём", "mana", "1"}, "«mana»"},
        {{"pers", "Артём", "skill10", "1"}, "«skill10»"},
        {{"pers", "Артём", "money", "-1"}, "«-1»"},
        {{"pers", "Артём", "money", "4294967296"}, "«4294967296»"},
        {{"pers", "Артём", "money", " 5"}, "« 5»"},
        {{"pers", "Артём", "trait0", "2"}, "0 или 1"},
        {{"location", "ATLANTIS", "packhou", "closed"}, "«ATLANTIS»"},
        {{"location", "NORCITY", "fact_ent", "closed"}, "«fact_ent»"},
    };
    for (const Case& c : cases) {
        QStringList arguments = c.arguments;
        arguments.insert(1, q(save));
        const RunResult r = runTool(arguments);
        EXPECT_EQ(r.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << arguments.join(' ').toStdString() << ": " << r.err.toStdString();
        // Checked after every case, so one refusal that did write would be caught at that case.
        expectUntouched();
    }
}

TEST_F(Refusals, UsageErrorsExitWithTwo)
{
    const QString s = q(save);
    // Usage errors: no arguments, an unknown command or option, a missing or extra argument, -o
    // where the command writes no save, --create outside set, unknown types and states, and a
    // value starting with "-".
    const QStringList cases[] = {
        {},
        {"frob", s},
        {"dump"},
        {"dump", s, "extra"},
        {"--bogus", "dump", s},
        {"vars", s, "both"},
        {"dump", s, "-o", q(dir.file("x.sav"))},
        {"export", s, "global", q(dir.file("x.txt")), "-o", q(dir.file("x.sav"))},
        {"rename", s, "global", "a", "b", "--create", "number"},
        {"set", s, "global", "a", "1", "--create", "float"},
        {"retype", s, "global", "cli_number", "float"},
        {"location", s, "NORCITY", "packhou", "ajar"},
        {"restriction", s, "teleport", "allowed"},
        {"restriction", s, "global_map", "maybe"},
        {"set", s, "global", "cli_text", "-x"},
        {"--settings", q(dir.file("missing.ini")), "dump", s},
    };
    for (const QStringList& arguments : cases) {
        const RunResult r = runTool(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << arguments.join(' ').toStdString();
        // Every usage error points to "vesk-save --help" on stderr.
        EXPECT_TRUE(r.err.contains("vesk-save --help")) << arguments.join(' ').toStdString();
    }
    expectUntouched();
}

}  // namespace

// File names that are not UTF-8 (Windows-1251 names from old archives) and
// names holding control characters: the path encoding, the quoting of list,
// and the tool reading, listing and writing such a file itself.
#include "clifixture.h"

#include "clisupport.h"
#include "dvar.h"
#include "pathtext.h"
#include "rplatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// "сохр" in Windows-1251: not valid UTF-8.
const char kCp1251Stem[] = "\xF1\xEE\xF5\xF0";

// Builds the text that a path's undecodable bytes become: each byte b is kept as the lone
// surrogate U+DC00+b, so 0xF1 becomes U+DCF1. This keeps the byte recoverable from the QString.
QString escaped(std::initializer_list<unsigned> bytes)
{
    QString text;
    for (const unsigned b : bytes)
        text += QChar(char16_t(0xDC00 + b));
    return text;
}

TEST(PathText, DecodesEveryByteSequenceAndGivesTheSameBytesBack)
{
    struct Case {
        const char* what;
        std::string bytes;
        QString text;
    };
    // Every case must decode to the given text and encode back to exactly its bytes. Malformed
    // UTF-8 is escaped byte by byte, and any valid characters after it are still decoded.
    const Case cases[] = {
        {"ASCII", "/saves/slot.sav", QStringLiteral("/saves/slot.sav")},
        {"valid UTF-8", "/Веск/сохр.sav", QStringLiteral("/Веск/сохр.sav")},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80.sav", QString::fromUcs4(U"\U0001F600.sav")},
        {"Windows-1251", std::string(kCp1251Stem) + ".sav", escaped({0xF1, 0xEE, 0xF5, 0xF0}) + ".sav"},
        {"a lone continuation byte", "a\x80z", "a" + escaped({0x80}) + "z"},
        {"a sequence cut at the end", "a\xD1", "a" + escaped({0xD1})},
        {"a sequence cut by ASCII", "\xE2\x82z", escaped({0xE2, 0x82}) + "z"},
        {"a sequence cut by a lead byte", "\xE2\xD1\x8F", escaped({0xE2}) + QStringLiteral("я")},
        {"an overlong slash", "\xC0\xAF", escaped({0xC0, 0xAF})},
        {"an overlong three-byte form", "\xE0\x80\xAF", escaped({0xE0, 0x80, 0xAF})},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", escaped({0xF0, 0x8F, 0xBF, 0xBF})},
        {"an encoded surrogate", "\xED\xA0\x80", escaped({0xED, 0xA0, 0x80})},
        {"an encoded escape itself", "\xED\xB3\xB1", escaped({0xED, 0xB3, 0xB1})},
        {"above U+10FFFF", "\xF4\x90\x80\x80", escaped({0xF4, 0x90, 0x80, 0x80})},
        {"bytes that never start UTF-8", "\xFE\xFF\xC1", escaped({0xFE, 0xFF, 0xC1})},
        {"valid text after an invalid byte", "\xFF\xD1\x8F", escaped({0xFF}) + QStringLiteral("я")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Decoding first and then encoding by both routes shows that nothing is lost in either
        // direction.
        const QString text = pathToQt(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(qtToPath(text), QByteArray::fromStdString(c.bytes));
        EXPECT_EQ(std::string(qtToPathString(text).c_str()), c.bytes);
        // A name counts as valid when Qt's own UTF-8 decoding gives back the same bytes. Qt puts
        // replacement characters in for invalid input, so the bytes then differ, and holdsRawBytes
        // must be true exactly then.
        const bool valid = QString::fromUtf8(c.bytes).toUtf8() == QByteArray::fromStdString(c.bytes);
        EXPECT_EQ(holdsRawBytes(text), !valid);
        // Shown with one replacement character for each byte that is not UTF-8.
        const QString shown = readablePath(text);
        EXPECT_FALSE(holdsRawBytes(shown));
        const auto replaced = std::count(shown.begin(), shown.end(), QChar(QChar::ReplacementCharacter));
        // The escapes for bytes 0x80 to 0xFF lie in U+DC80 to U+DCFF. That range is what escaped()
        // produces for every byte in the cases above.
        const auto raw = std::count_if(text.begin(), text.end(),
                                       [](QChar ch) { return ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF; });
        EXPECT_EQ(replaced, raw);
        // Settings keep the name whole.
        EXPECT_EQ(pathFromSettingValue(pathSettingValue(text)), text);
    }
}

TEST(PathText, ProgramArgumentsKeepTheirBytes)
{
    std::string name = std::string("saves/") + kCp1251Stem + ".sav";
    char program[] = "vesk-save";
    char command[] = "dump";
    // argv ends with a null pointer as a real main() receives it; argc is 3, so the name is the
    // last argument passed.
    char* argv[] = {program, command, name.data(), nullptr};
    const QStringList arguments = programArguments(3, argv);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[1], QStringLiteral("dump"));
    // The third argument keeps the Windows-1251 bytes of the name as they were, not a lossy UTF-8
    // conversion.
    EXPECT_EQ(qtToPath(arguments[2]).toStdString(), name);
}

TEST(ListQuoting, QuotesNamesThatWouldBreakALineAsGitDoes)
{
    struct Case {
        const char* what;
        std::string bytes;
        QString printed;
    };
    // Names that are valid UTF-8 and hold no control character, quote or backslash are printed as
    // they are. Any other name is wrapped in double quotes with C escapes: \t, \n and \r by
    // letter, other control bytes and non-UTF-8 bytes as three octal digits, so 0x01 prints as
    // \001 and 0xF1 as \361.
    const Case cases[] = {
        {"a plain name", "/g/Save/slot 1.sav", QStringLiteral("/g/Save/slot 1.sav")},
        {"Cyrillic UTF-8", "/g/Save/сохр.sav", QStringLiteral("/g/Save/сохр.sav")},
        {"a tab", "/g/a\tb.sav", QStringLiteral("\"/g/a\\tb.sav\"")},
        {"a newline", "/g/a\nb.sav", QStringLiteral("\"/g/a\\nb.sav\"")},
        {"a carriage return", "/g/a\rb.sav", QStringLiteral("\"/g/a\\rb.sav\"")},
        {"another control character",
         "/g/a\x01"
         "b.sav",
         QStringLiteral("\"/g/a\\001b.sav\"")},
        {"DEL",
         "/g/a\x7F"
         "b.sav",
         QStringLiteral("\"/g/a\\177b.sav\"")},
        {"a double quote", "/g/a\"b.sav", QStringLiteral("\"/g/a\\\"b.sav\"")},
        {"a backslash", "/g/a\\b.sav", QStringLiteral("\"/g/a\\\\b.sav\"")},
        {"Windows-1251", std::string("/g/") + kCp1251Stem + ".sav", QStringLiteral("\"/g/\\361\\356\\365\\360.sav\"")},
        {"Windows-1251 beside UTF-8", "/Веск/\xE0\t.sav", QStringLiteral("\"/Веск/\\340\\t.sav\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cli::quotedPath(pathToQt(c.bytes)), c.printed);
    }
}

// The names in a folder, as bytes.
std::set<std::string> namesIn(const std::string& folder)
{
    // listFolder reports names as bytes, with no decoding. The set makes the comparison ignore the
    // order of the listing.
    std::vector<std::string> names;
    EXPECT_TRUE(platform::listFolder(folder.c_str(), names));
    return {names.begin(), names.end()};
}

using OddNames = CliTest;

TEST_F(OddNames, DumpAndSetReachTheVeryFileAndItsBackup)
{
    const std::string name = dir.file(std::string(kCp1251Stem) + ".sav");
    const std::string backupName = dir.file(std::string(kCp1251Stem) + ".bak");
    // The fixture's own save is removed so the folder ends up holding only the odd-named save and
    // its backup, which the namesIn check below relies on.
    std::filesystem::remove(save);
    writeBytes(name, original);

    // The arguments go to the tool as bytes, so the name reaches it without being re-encoded.
    const RunResult dump = runToolWithBytes({"dump", QByteArray::fromStdString(name), "--compact"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(dump.rawOut).isObject());

    const RunResult set = runToolWithBytes({"set", QByteArray::fromStdString(name), "global", "cli_number", "42"});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    // The model is read back straight from the odd-named file, which shows that set wrote to that
    // very file.
    const auto model = loadModel(name);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->globalVars.find("cli_number"));
    EXPECT_EQ(model->globalVars.find("cli_number")->value, 42);
    // The backup takes the save's stem with .bak, and must hold the bytes from before the set.
    EXPECT_TRUE(readBytes(backupName) == original) << "the backup is not the save as it was";
    // Nothing was written under a name Qt would have made of it.
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{std::string(kCp1251Stem) + ".sav", std::string(kCp1251Stem) + ".bak"}));

    // A message names the file readably: a replacement character per byte.
    const std::string missing = dir.file(std::string(kCp1251Stem) + "2.sav");
    const RunResult gone = runToolWithBytes({"dump", QByteArray::fromStdString(missing)});
    EXPECT_EQ(gone.exitCode, 1);
    // The missing name's four Windows-1251 bytes show as four replacement characters before the
    // readable "2.sav".
    EXPECT_TRUE(gone.err.contains(QString(4, QChar::ReplacementCharacter) + "2.sav")) << gone.err.toStdString();
}

TEST_F(OddNames, ListQuotesOrKeepsTheBytesOfEveryName)
{
    const std::string folder = dir.file("Save");
    std::filesystem::create_directories(folder);
    struct Name {
        std::string file;  // the name's bytes
        QString quoted;    // as list prints it
        bool utf8;         // whether the name is valid UTF-8
    };
    const Name names[] = {
        {std::string(kCp1251Stem) + ".sav", QStringLiteral("\\361\\356\\365\\360.sav"), false},
        {"tab\there.sav", QStringLiteral("tab\\there.sav"), true},
        {"new\nline.sav", QStringLiteral("new\\nline.sav"), true},
    };
    // Three files with the same contents: one name not in UTF-8 and two valid UTF-8 names holding
    // a tab or a newline.
    for (const Name& n : names)
        writeBytes(folder + "/" + n.file, original);

    const RunResult text = runToolWithBytes({"list", QByteArray::fromStdString(folder)});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    // One line per file: a newline inside a name is escaped, so it never splits an entry.
    EXPECT_EQ(lines.size(), std::size(names)) << text.out.toStdString();
    for (const Name& n : names) {
        // Text output quotes the whole path with the escaped name, then a tab, the kind "save" and
        // another tab.
        const QString start = '"' + q(folder) + '/' + n.quoted + QStringLiteral("\"\tsave\t");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); }))
            << start.toStdString() << "\n"
            << text.out.toStdString();
    }

    const RunResult raw = runToolWithBytes({"list", QByteArray::fromStdString(folder), "-z"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err.toStdString();
    // With -z each record ends in a NUL. The last NUL is chopped before splitting, so no empty
    // record is left over.
    ASSERT_TRUE(raw.rawOut.endsWith('\0'));
    std::set<std::string> listed;
    for (const QByteArray& record : raw.rawOut.chopped(1).split('\0'))
        listed.insert(record.left(record.indexOf("\tsave\t")).toStdString());
    std::set<std::string> expected;
    for (const Name& n : names)
        expected.insert(folder + "/" + n.file);
    EXPECT_EQ(listed, expected);

    const RunResult json = runToolWithBytes({"list", QByteArray::fromStdString(folder), "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray saves = QJsonDocument::fromJson(json.rawOut).object()["saves"].toArray();
    std::set<std::string> reached;
    for (const QJsonValue& entry : saves) {
        const QJsonObject object = entry.toObject();
        const QString path = object["path"].toString();
        // The JSON path is always readable text without escapes. For a name that is not UTF-8 it
        // holds replacement characters, and pathBytes carries the raw bytes in base64.
        EXPECT_FALSE(holdsRawBytes(path));
        if (object.contains("pathBytes")) {
            EXPECT_TRUE(path.contains(QChar::ReplacementCharacter)) << path.toStdString();
            reached.insert(QByteArray::fromBase64(object["pathBytes"].toString().toLatin1()).toStdString());
        } else {
            // Names that are valid UTF-8, such as the tab and newline ones, have no pathBytes;
            // their path string's UTF-8 bytes are the file name itself.
            reached.insert(path.toStdString());
        }
    }
    EXPECT_EQ(reached, expected);

    // -z is for list alone, and not beside --json.
    EXPECT_EQ(runToolWithBytes({"list", QByteArray::fromStdString(folder), "-z", "--json"}).exitCode, 2);
    // names[1] is the file with a tab in its name and it exists, so exit 2 can only come from -z,
    // which dump does not take.
    EXPECT_EQ(runToolWithBytes({"dump", QByteArray::fromStdString(folder + "/" + names[1].file), "-z"}).exitCode, 2);
}

}  // namespace

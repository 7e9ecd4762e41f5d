/*
 * Builds the pieces shared by every JSON output of the tool. jsonOutput inserts the format version
 * first and then each given member, so a member named format would replace it. insertPath writes a
 * readable path and, for a name that is not UTF-8, also its raw bytes in base64. errorKey maps a
 * read error code to a fixed word through a table, and variableJson renders one variable.
 */
#include "jsonform.h"

#include "gametext.h"
#include "pathtext.h"
#include "saveerrors.h"

namespace cli {

QJsonObject jsonOutput(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    QJsonObject object{{QStringLiteral("format"), kJsonFormat}};
    for (const auto& [key, value] : members)
        object.insert(key, value);
    return object;
}

void insertPath(QJsonObject& object, const QString& key, const QString& path)
{
    object.insert(key, readablePath(path));
    // qtToPath turns the text back into the path's bytes, so the Bytes member still reaches the
    // file when the readable form holds U+FFFD replacements.
    if (holdsRawBytes(path))
        object.insert(key + QLatin1String("Bytes"), QString::fromLatin1(qtToPath(path).toBase64()));
}

QString errorKey(uint32_t code)
{
    struct Key {
        uint32_t code;
        const char* word;
    };
    // The errors a save can be refused with when it is read.
    static const Key kKeys[] = {
        {erSaveSignature, "notASave"},          {erSaveHeader, "headerCut"},
        {erSaveLongString, "stringTooLong"},    {erSaveWorldLength, "worldLengthMissing"},
        {erSaveVarList, "variableListDamaged"}, {erSaveHumanName, "humanWithoutName"},
        {erSaveLocator, "locatorOutsideMap"},   {erSaveCharacter, "characterDamaged"},
        {erSaveNoCharacter, "noCharacter"},     {erSaveWorldData, "worldDataDamaged"},
        {erSaveMapData, "mapDataDamaged"},      {erSaveBlockCut, "mapBlockCut"},
        {erSaveTooManyHumans, "tooManyHumans"}, {erSaveNulByte, "nulInText"},
        {erSaveNotFound, "notFound"},           {erSaveNoAccess, "noAccess"},
        {erSaveIsFolder, "isFolder"},           {erSaveNotRegular, "notRegularFile"},
        {erSaveLinkLoop, "linkLoop"},           {erSaveTooLarge, "tooLarge"},
        {erSaveOpenFailed, "openFailed"},       {erSaveCancelled, "cancelled"},
    };
    // A linear search of a small table that stops at the first match; any code not listed gives
    // "other".
    for (const Key& key : kKeys)
        if (key.code == code)
            return QLatin1String(key.word);
    return QStringLiteral("other");
}

QJsonObject variableJson(const dVar& var)
{
    // type is taken from isNumber, while storedKind keeps the raw kind number the save holds, so
    // both views of the kind appear side by side.
    return QJsonObject{
        {"name", gameToQt(var.name)},      {"type", var.isNumber() ? "number" : "string"},
        {"storedKind", qint64(var.kind)},  {"value", var.value},
        {"text", gameToQt(var.valueText)},
    };
}

}  // namespace cli

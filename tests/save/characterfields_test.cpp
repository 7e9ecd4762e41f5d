// The one table of a character's editable fields, shared by the character
// sheet and the command-line tool: keys, which fields are flags, and that
// every field reads and writes its own place in the character.
#include "characterfields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(CharacterFields, EveryKeyFindsItsOwnField)
{
    std::set<std::string> keys;
    for (int field = 0; field < cfCount; ++field) {
        const std::string key = characterFieldKey(field);
        EXPECT_TRUE(keys.insert(key).second) << key;
        EXPECT_EQ(findCharacterField(key.c_str()), field) << key;
    }
    EXPECT_EQ(cfCount, 6 + 6 + 10 + 10 + 39);
    EXPECT_EQ(findCharacterField("impressiveness"), attributeField(dPers::impressiveness));
    EXPECT_EQ(findCharacterField("ability38"), abilityField(38));
    for (const char* bad : {"skill10", "skill03", "trait-1", "ability39", "Money", "", "skill"})
        EXPECT_EQ(findCharacterField(bad), -1) << bad;
    EXPECT_EQ(findCharacterField(nullptr), -1);
}

// Writing one field changes that field and nothing else of the record.
TEST(CharacterFields, EachFieldWritesOnlyItsOwnPlace)
{
    for (int field = 0; field < cfCount; ++field) {
        dPers pers;
        dPers untouched;
        const uint32_t value = isCharacterFlag(field) ? 1 : 0xFFFFFFFFu;
        ASSERT_TRUE(setCharacterFieldValue(pers, field, value)) << characterFieldKey(field);
        EXPECT_EQ(characterFieldValue(pers, field), value);
        for (int other = 0; other < cfCount; ++other) {
            if (other != field) {
                EXPECT_EQ(characterFieldValue(pers, other), characterFieldValue(untouched, other));
            }
        }
    }
    dPers pers;
    ASSERT_TRUE(setCharacterFieldValue(pers, cfMoney, 0xFFFFFFFFu));
    EXPECT_EQ(pers.money, -1);  // the same 32 bits, signed as the model keeps them
}

TEST(CharacterFields, FlagsTakeOnlyZeroOrOne)
{
    dPers pers;
    EXPECT_FALSE(setCharacterFieldValue(pers, traitField(4), 2));
    EXPECT_EQ(pers.traits[4], 0);
    EXPECT_TRUE(setCharacterFieldValue(pers, traitField(4), 1));
    EXPECT_EQ(pers.traits[4], 1);
    EXPECT_FALSE(setCharacterFieldValue(pers, cfCount, 1));
    EXPECT_FALSE(setCharacterFieldValue(pers, -1, 1));
}

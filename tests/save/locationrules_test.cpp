/*
 * Tests the helpers that split comma-separated city token lists, build and read the per-location
 * disabled global, and read or store restriction globals in a dVarList.
 */
#include "locationrules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(LocationRules, TokensSplitAtCommasWithRunsAsOne)
{
    const struct {
        const char* list;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b,", {"a", "b"}},
        {",, a ,b", {" a ", "b"}},
        {"", {}},
    };
    // Runs of commas and leading or trailing commas yield no empty tokens, but spaces inside a
    // token are kept, as ",, a ,b" giving " a " shows.
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const rString& t : splitCityTokens(c.list))
            got.push_back(t.c_str());
        EXPECT_EQ(got, c.tokens) << c.list;
    }
}

// A disabled variable present with a nonzero value (7) reads as closed, an absent one as open;
// storing closed writes value 1 and text "1", and storing open on an absent name creates a number
// variable with text "0".
TEST(LocationRules, LocationStateReadsAbsentAsOpenAndCreatesOnStore)
{
    dVarList globals;
    globals.insert(new dVar("global_disabled_NORCITY_ungan", dVar::number, "7"));
    const rString name = locationVariableName("NORCITY", "ungan");
    EXPECT_STREQ(name.c_str(), "global_disabled_NORCITY_ungan");
    EXPECT_FALSE(isLocationOpen(globals, name.c_str()));
    EXPECT_TRUE(isLocationOpen(globals, "global_disabled_NORCITY_packhou"));

    storeLocationState(globals, name.c_str(), false);
    EXPECT_EQ(globals.find(name.c_str())->value, 1);
    EXPECT_STREQ(globals.find(name.c_str())->valueText.c_str(), "1");

    storeLocationState(globals, "global_disabled_NORCITY_packhou", true);
    const dVar* created = globals.find("global_disabled_NORCITY_packhou");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->kind, uint32_t(dVar::number));
    EXPECT_STREQ(created->valueText.c_str(), "0");
}

// restrictionAllowed gives nullopt for an absent variable; storeRestriction overwrites an existing
// one (5 becomes "1" for not allowed) but returns false and adds nothing when the variable is
// absent.
TEST(LocationRules, RestrictionsAreNeverCreated)
{
    dVarList globals;
    globals.insert(new dVar(kGlobalMapVariable, dVar::number, "5"));
    EXPECT_EQ(restrictionAllowed(globals, kGlobalMapVariable), std::optional<bool>(false));
    EXPECT_EQ(restrictionAllowed(globals, kMapMovementVariable), std::nullopt);

    EXPECT_TRUE(storeRestriction(globals, kGlobalMapVariable, false));
    EXPECT_STREQ(globals.find(kGlobalMapVariable)->valueText.c_str(), "1");
    EXPECT_FALSE(storeRestriction(globals, kMapMovementVariable, true));
    EXPECT_EQ(globals.find(kMapMovementVariable), nullptr);
}

}  // namespace

// The game catalogue: what it reads from a settings file, and that loading
// depends on the catalogue passed in and on nothing kept between loads.
#include "gamecatalogue.h"
#include "rcodepage.h"
#include "rdosstrm.h"
#include "saveerrors.h"
#include "savefixture.h"
#include "samplegen/records.h"
#include "shippedcatalogue.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string win(const char* utf8)
{
    std::string out;
    EXPECT_TRUE(utf8ToCp1251(utf8, out)) << utf8;
    return out;
}

TEST(GameCatalogue, ReadsHumansLocationsAndCities)
{
    ScratchDir dir;
    writeBytes(dir.file("settings.ini"),
               win("[humans]\nhero=Эрик\n[locations]\naryaneast=Восточный район\n"
                   "[cities]\nARYANTOWN=aryaneast,aryandock\n"));
    const GameCatalogue catalogue = GameCatalogue::fromFile(rPath(dir.file("settings.ini").c_str()));
    EXPECT_EQ(std::string(catalogue.humanName("hero").c_str()), win("Эрик"));
    EXPECT_EQ(std::string(catalogue.humanName("HERO").c_str()), win("Эрик")) << "keys ignore letter case";
    EXPECT_TRUE(catalogue.humanName("ghost").isEmpty());
    EXPECT_EQ(std::string(catalogue.locationName("aryaneast").c_str()), win("Восточный район"));
    EXPECT_TRUE(catalogue.locationName("hero").isEmpty()) << "each kind of name has its own section";
    ASSERT_NE(catalogue.cities(), nullptr);
    ASSERT_EQ(catalogue.cities()->count(), 1u);

    for (const GameCatalogue& empty :
         {GameCatalogue(), GameCatalogue::fromFile(rPath(dir.file("missing.ini").c_str()))}) {
        EXPECT_TRUE(empty.humanName("hero").isEmpty());
        EXPECT_TRUE(empty.locationName("aryaneast").isEmpty());
        EXPECT_EQ(empty.cities(), nullptr);
    }
}

// Two catalogues in one process: each load reads the names of the one it is
// given, whatever was loaded before.
TEST(GameCatalogue, EachLoadUsesTheCatalogueItIsGiven)
{
    ScratchDir dir;
    const std::string path = dir.file("demo.sav");
    writeSave(path, samplegen::demoSave(5));
    writeBytes(dir.file("other.ini"), win("[humans]\npers_lisa=Лиса\n"));
    const GameCatalogue other = GameCatalogue::fromFile(rPath(dir.file("other.ini").c_str()));

    for (int round = 0; round < 2; ++round) {
        dSave withShipped(rPath(path.c_str()), 0);
        EXPECT_TRUE(withShipped.LoadFile(shippedCatalogue())) << round;

        dSave withOther(rPath(path.c_str()), 0);
        EXPECT_FALSE(withOther.LoadFile(other)) << round;
        EXPECT_EQ(withOther.errorCode(), erSaveHumanName) << round;
        EXPECT_STREQ(withOther.errorDetail(), "hero") << round;
    }
}

}  // namespace

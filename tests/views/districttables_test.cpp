// The city pages lay out their buttons from the location table; the
// command-line tool offers the districts of the save layer's table. Both
// must name the same districts on the same pages, or the tool would write a
// variable no page reads (or refuse one a page shows).
#include "citydistricts.h"
#include "locationtable.h"

#include <QtTest>

#include <cstring>

class DistrictTablesTest : public QObject {
    Q_OBJECT

private slots:
    void everyButtonIsADistrictOfItsPage()
    {
        for (uint32_t i = 0; i < locationCount(); ++i) {
            const LocationCell& cell = locationAt(i);
            const char* form = cityFormOfDistrict(cell.token);
            QVERIFY2(form, cell.token);
            QCOMPARE(QString::fromLatin1(form), QString::fromLatin1(cell.form()));
        }
    }

    void citiesAndStrayTokensAgree()
    {
        for (const char* form : {"ARYANTOWN", "CANNIBALS", "HIGHLAND", "ISLELAB", "NORCITY", "PRODZONE", "SHIPCAVE"}) {
            QCOMPARE(QString::fromLatin1(pageFormOfCity(form)), QString::fromLatin1(findCityForm(form)));
        }
        QVERIFY(!pageFormOfCity("ATLANTIS"));
        QVERIFY(!findCityForm("ATLANTIS"));
        QVERIFY(!cityFormOfDistrict(" packhou"));
        QVERIFY(!findLocation(" packhou"));
    }
};

QTEST_MAIN(DistrictTablesTest)
#include "districttables_test.moc"

/*
 * Writes the first settings of a new company and copies the stored ones into the station's
 * variables, where other code reads them. Both loading and the write-back go through alignPeriods,
 * so the station and the record end up with the same periods.
 */
#include "framework/data/company_settings.h"

#include "framework/data/books.h"
#include "framework/data/shipped.h"

namespace obrix::inline data {

namespace {

void alignPeriods(Dod& dod, int defaultYear)
{
    // The overall open period is the earliest of the four. The fiscal year must be settled before
    // the year preceding it is derived: with both empty and a default of 2012, dobdu becomes
    // 201201 to 201212 and dobds 201101 to 201112.
    dod.dobd = std::min({dod.dobdp, dod.dobdb, dod.dobdo, dod.dobdd});
    if (dod.dobdu1.isEmpty()) {
        dod.dobdu1 = Period(defaultYear, 1);
        dod.dobdu2 = Period(defaultYear, 12);
    }
    dod.dobdp_por = std::max(dod.dobdp_por, dod.dobdp);
    dod.dobdb_por = std::max(dod.dobdb_por, dod.dobdb);
    if (dod.dobds1.isEmpty()) {
        dod.dobds1 = dod.dobdu1.plusYears(-1);
        dod.dobds2 = dod.dobdu2.plusYears(-1);
    }
}

/// What a station has before any company is open.
Dod startUpSettings()
{
    return {.ddph = true, .dsd1 = 10, .dsd2 = 20, .dsd3 = 9, .dsd4 = 19};
}

void setAnalyticDigits(Station& station, int digits)
{
    // A number of digits outside 1 to 5 falls back to 2. Three digits give cfksu 1000, cfktr
    // 100000 and cfpic "999999".
    station.cfpau = digits >= 1 && digits <= 5 ? digits : 2;
    station.cfksu = 1;
    for (int digit = 0; digit < station.cfpau; ++digit)
        station.cfksu *= 10;
    station.cfktr = 100 * station.cfksu;
    station.cfpic = QString(station.cfpau + 3, '9');
}

} // namespace

void writeFirstSettings(Books& books, const QString& name)
{
    books.transaction([&] {
        // An existing row is not filled from the template again, though its name and periods are
        // still set below.
        if (!books.dod.all().exists())
            fillFromTemplate(books.dod);
        if (!books.dodf.all().exists())
            fillFromTemplate(books.dodf);
        books.dod.edit([&](Dod& dod) {
            dod.dna1 = name;
            dod.dobdp = dod.dobdb = dod.dobdo = dod.dobdd = dod.dobdu = dod.dobd = obdobi(books.station.datum);
            // The fiscal year is the calendar year of the working date, so that the open periods lie within it.
            const int year = books.station.datum.year();
            dod.dobdu1 = Period(year, 1);
            dod.dobdu2 = Period(year, 12);
            dod.dobds1 = Period(year - 1, 1);
            dod.dobds2 = Period(year - 1, 12);
        });
    });
}

void takeVatSettings(Books& books, const Dod& dod)
{
    Station& station = books.station;
    station.cfdph = dod.ddph;
    station.cfsd1 = dod.dsd1;
    station.cfsd2 = dod.dsd2;
    // In a table without this field the station keeps the rate it has.
    if (books.dod.hasField(u"DSD3"))
        station.cfsd3 = dod.dsd3;
    if (books.dod.hasField(u"DSD4"))
        station.cfsd4 = dod.dsd4;
}

void loadCompanySettings(Books& books)
{
    loadCompanySettings(books, 2012);
}

void loadCompanySettings(Books& books, int defaultYear)
{
    const Dod stored = books.dod.row();
    // A recno of 0 means that there is no settings row yet.
    Dod dod = stored.recno != 0 ? stored : startUpSettings();
    alignPeriods(dod, defaultYear);

    Station& station = books.station;
    station.qqnazevfm = dod.dna1;
    station.cfstr = dod.dstr;
    station.cfzak = dod.dzak;
    takeVatSettings(books, dod);
    if (books.dod.hasField(u"AKCE"))
        station.ukladat_akce = dod.akce != 0;
    setAnalyticDigits(station, dod.dpau);
    station.urok1 = dod.dobdu1;
    station.urok2 = dod.dobdu2;
    station.urokp = Period(dod.dobdu1.year(), 0);

    // Last, so that the variables hold even when the record cannot be written.
    if (stored.recno != 0 && dod != stored)
        books.dod.edit(stored, [&](Dod& row) { alignPeriods(row, defaultYear); });
}

} // namespace obrix::inline data

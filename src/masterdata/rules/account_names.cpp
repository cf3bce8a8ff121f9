/*
 * Chooses the language in which reports print account names.
 */
#include "masterdata/rules/account_names.h"

namespace obrix::masterdata {

QString inReportLanguage(const Station& station, const QString& czech, const QString& german, const QString& english)
{
    // German is tested first, so it wins even when sest_en is set: txjazyk 1 with sest_en gives
    // German, txjazyk 0 with sest_en gives English.
    const QString& text = station.txjazyk == 1 ? german : station.txjazyk == 2 || station.sest_en ? english : czech;
    return text.isEmpty() ? czech : text;
}

QString txanazev(const Station& station, const Anucty& account)
{
    return inReportLanguage(station, account.anazev, account.anazevn, account.anazeva);
}

QString txsnazev(const Station& station, const Syucty& account)
{
    return inReportLanguage(station, account.snazev, account.snazevn, account.snazeva);
}

} // namespace obrix::masterdata

/*
 * Loads the company settings and turns the company record and the station into the title, colour,
 * lines and notices of the start screen. The record is read only after loading, and its optional
 * columns are tested with hasField() before their values count. German and English users get three
 * lines; the Czech screen goes on to the open periods and the last backup.
 */
#include "shell/rules/old_start_screen.h"

#include "framework/data/company_settings.h"
#include "framework/values/dates.h"

namespace obrix::shell {
namespace {

QString shown(Period period)
{
    // The month is padded to two digits: March 2008 gives "2008/03".
    return QString::number(period.year()) + "/" + QString::number(period.month()).rightJustified(2, u'0');
}

} // namespace

OldStartScreen sobrixp(Books& books)
{
    OldStartScreen screen;
    const bool current = books.dod.hasField(u"PRIK_TNE");
    if (!current)
        screen.notices << "Zazálohujte a proveďte opravu struktur.";
    loadCompanySettings(books, 2008);

    const Station& station = books.station;
    // A recno of 0 means that there is no company record.
    const Dod dod = books.dod.row();
    const QString company = dod.recno != 0 ? dod.dna1 : QString(20, u'?');
    // Three zeros count as no colour chosen, and the default grey stays.
    if (dod.rgb_r != 0 || dod.rgb_g != 0 || dod.rgb_b != 0)
        screen.colour = {dod.rgb_r, dod.rgb_g, dod.rgb_b};
    screen.title = dod.fmtext.isEmpty() ? "OBRIX-2008w" : dod.fmtext;

    // 1 is German and 2 English; any other value falls through to Czech.
    if (station.txjazyk == 1 || station.txjazyk == 2) {
        const bool german = station.txjazyk == 1;
        screen.lines = {{.text = "Z.Q. OBRIX Version " + station.zq_verze + (german ? " - Deutsch" : " - English"),
                         .bold = true,
                         .larger = true},
                        {.text = (german ? "Benutzer:  " : "User:  ") + station.uz_jmeno, .bold = true},
                        {.text = "Firma:  " + company, .bold = true}};
        return screen;
    }
    screen.lines = {{.text = "Z.Q. OBRIX verze " + station.zq_verze, .bold = true, .larger = true},
                    {.text = "Uživatel:  " + station.uz_jmeno, .bold = true},
                    {.text = "Firma:  " + company, .bold = true},
                    {.text = "Období:  Pokladny: " + shown(dod.dobdp), .beside = "Dodavatelé: " + shown(dod.dobdd)},
                    {.text = "          Banka: " + shown(dod.dobdb), .beside = "Odběratelé: " + shown(dod.dobdo)}};
    if (!books.dod.hasField(u"DZALDATD")) {
        screen.notices << "Je potřeba provést opravu struktur!";
    } else if (dod.dzaldatd.isNull()) {
        screen.lines.push_back({.text = "Na tomto počítači ještě nebylo zálohováno"});
    } else {
        // A backup 7 days old is still shown normally, one of 8 days in red.
        screen.lines.push_back({.text = "Poslední záloha: " + dateText(dod.dzaldatd),
                                .red = dod.dzaldatd.daysTo(station.clock.today()) > 7});
    }
    return screen;
}

} // namespace obrix::shell

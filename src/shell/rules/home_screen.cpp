/*
 * Gathers the texts and values of the main form from the station, the company's settings row and
 * the deadline calendar. homeScreen() picks the labels by language and leaves the backup line and
 * the deadlines to addCzechTexts(). Deadlines are measured from the working date, the age of the
 * backup from the clock's date.
 */
#include "shell/rules/home_screen.h"

#include "framework/data/books.h"
#include "framework/values/text.h"

namespace obrix::shell {
namespace {

constexpr int bannerDays = 2;
constexpr int daysBetweenBackups = 7;

// Qt numbers the days from 1 for Monday to 7 for Sunday. A null date gives 0, for which at()
// throws, so callers must pass a valid date.
QString weekday(QDate date)
{
    static constexpr std::array names{"Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota", "Neděle"};
    return names.at(date.dayOfWeek() - 1);
}

QString periodText(Period period)
{
    return period.isEmpty() ? "0/00" : period.toString();
}

/// An installation without a calendar has no deadlines.
std::vector<Terminy> calendarOf(Zq& zq)
{
    const Table<Terminy> calendar = zq.use<Terminy>("TERMINY", Access::ReadOnly);
    std::vector<Terminy> rows;
    // When reading fails inside attempt(), `rows` stays empty and the screen is shown without
    // deadlines.
    if (calendar.exists())
        zq.attempt([&] { rows = calendar.rows(); });
    return rows;
}

void addCzechTexts(HomeScreen& screen, Books& books, const Dod& dod)
{
    const Station& station = books.station;
    screen.version = "Z.Q. OBRIX verze " + station.zq_verze;
    screen.user = "Uživatel: " + station.uz_jmeno;
    screen.lastBackup = "Poslední záloha: " + (dod.dzaldatd.isNull() ? "žádná" : dateText(dod.dzaldatd));
    const auto age = daysBetween(dod.dzaldatd, station.clock.today());
    // No known age counts as overdue. A backup 7 days old is still in time, one 8 days old is not.
    screen.backupOverdue = !age || *age > daysBetweenBackups;
    screen.deadlines = comingDeadlines(calendarOf(books.zq), station.datum);
}

} // namespace

// Keeps the order of the calendar and drops entries without a date or before the working date.
// With a working date of the 10th, entries up to the 12th also enter the banner, while one of the
// 13th appears in the lines only.
Deadlines comingDeadlines(const std::vector<Terminy>& calendar, QDate workingDate)
{
    Deadlines coming;
    for (const Terminy& deadline : calendar) {
        const QDate date = deadline.termin;
        if (date.isNull() || date < workingDate)
            continue;
        coming.lines << weekday(date).left(2) + ' ' + padRight(date.toString("d.M."), 7) + deadline.popis;
        if (date > workingDate.addDays(bannerDays))
            continue;
        // Only the first entry puts its date into the banner; later ones are joined to it with
        // "&".
        coming.banner += coming.banner.isEmpty() ? ' ' + padLeft(date.day(), 2) + '.' + padLeft(date.month(), 2) + ". "
                                                 : QString("& ");
        coming.banner += deadline.popis.trimmed() + ' ';
    }
    return coming;
}

HomeScreen homeScreen(Books& books)
{
    const Station& station = books.station;
    const Dod dod = books.dod.row();
    const QDate today = station.clock.today();
    // 1 selects German and 2 English; other values fall back to Czech. German has its own version
    // and user texts but shares the English labels of the periods.
    const bool german = station.txjazyk == 1;
    const bool czech = !german && station.txjazyk != 2;

    HomeScreen screen;
    screen.windowTitle = dod.fmtext.isEmpty() ? station.msgcap : dod.fmtext;
    screen.company = "Firma: " + station.qqnazevfm;
    // Three zeros stand for no choice, so `colour` stays without a value. Otherwise each part is
    // forced into 0 to 255: 300, -5, 10 becomes 255, 0, 10.
    if (dod.rgb_r != 0 || dod.rgb_g != 0 || dod.rgb_b != 0)
        screen.colour = {std::clamp(dod.rgb_r, 0, 255), std::clamp(dod.rgb_g, 0, 255), std::clamp(dod.rgb_b, 0, 255)};
    screen.periodHeading = czech ? "Aktuální období:" : "Period:";
    screen.periods = {{czech ? "POKLADNA:" : "Cash:", periodText(dod.dobdp)},
                      {czech ? "BANKA:" : "Bank:", periodText(dod.dobdb)},
                      {czech ? "DODAVATELÉ:" : "Suppliers:", periodText(dod.dobdd)},
                      {czech ? "ODBĚRATELÉ:" : "Customers:", periodText(dod.dobdo)}};
    screen.today = "Dnes je " + weekday(today).toLower() + ' ' + dateText(today);
    if (czech) {
        addCzechTexts(screen, books, dod);
    } else {
        screen.version = "Z.Q. OBRIX Version " + station.zq_verze + (german ? " - Deutsch" : " - English");
        screen.user = (german ? "Benutzer: " : "User: ") + station.uz_jmeno;
    }
    return screen;
}

// Either sign is enough: the missing table or the missing field. When the table is missing,
// `nast_vf` is not looked at.
bool needsStructureRepair(Books& books)
{
    return !books.pdp_cis.exists() || !books.nast_vf.hasField(u"REZIM_PDP");
}

} // namespace obrix::shell

/*
 * Reports costs and revenues for the whole firm or by cost centre, on paper or into a spreadsheet.
 * The form edits one conditions object, and its report bar hands that object to tiskni, which
 * calculates afresh on each call. The shape chosen in volxx decides the rest: shape 4 gives single
 * movements, the others give summary rows that are joined with the names of centres and accounts.
 * An empty file name means printing; otherwise the chosen columns are exported.
 */
#include "books/forms/costs_form.h"

#include "books/rules/costs.h"
#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "masterdata/rules/account_names.h"
#include "posting/forms/report_conditions.h"

#include "masterdata/rules/accounts.h"
#include <QHash>

namespace obrix::books {

using namespace ui;
using namespace masterdata;

namespace {

// Reads the centres once into a map, so that naming a row needs no further reading of the table. A
// number with no centre gets an empty name.
QHash<int, QString> centreNames(Books& books)
{
    QHash<int, QString> centres;
    books.str.all().forEach([&](const Str& centre) { centres[centre.scis] = centre.snaz; });
    return centres;
}

/// The rows with the names of their centres and accounts.
Dataset named(Books& books, std::vector<CostRow> rows)
{
    const QHash<int, QString> centres = centreNames(books);
    // Two sets of names are kept: those stored with the accounts, for the columns snazev and
    // anazev, and those that txsnazev and txanazev give for the station, for the column nazev.
    QHash<int, QString> synthetic, analytic, syntheticNames, analyticNames;
    books.syucty.all().forEach([&](const Syucty& account) {
        synthetic[account.sucet] = account.snazev;
        syntheticNames[account.sucet] = txsnazev(books.station, account);
    });
    books.anucty.all().forEach([&](const Anucty& account) {
        analytic[account.aucet] = account.anazev;
        analyticNames[account.aucet] = txanazev(books.station, account);
    });
    const QString centre = tx(books.station, "Středisko:");
    // The functions capture the maps by value because the dataset carries them out of this
    // function, where references to locals would dangle. Copying a QHash only shares its data.
    return Dataset::of(std::move(rows),
                       {{"snaz", [centres](const CostRow& row) { return centres.value(row.str); }},
                        {"nazev_klice", [centres](const CostRow& row) { return centres.value(row.klic); }},
                        {"popis",
                         [centres, centre](const CostRow& row) {
                             // With the label untranslated, a klic of 12 named Sklad gives
                             // "Středisko: 12 Sklad".
                             return centre + ' ' + QString::number(row.klic) + ' ' + centres.value(row.klic);
                         }},
                        {"snazev", [synthetic](const CostRow& row) { return synthetic.value(row.syn); }},
                        {"anazev", [analytic](const CostRow& row) { return analytic.value(row.ucet); }},
                        {"nazev", [syntheticNames, analyticNames](const CostRow& row) {
                             // A row without an analytic account, ucet 0, is named after its
                             // synthetic account.
                             return row.ucet != 0 ? analyticNames.value(row.ucet) : syntheticNames.value(row.syn);
                         }}});
}

// The names listed here must match fields of the rows or the columns computed in named(), and
// their order is that of the sheet. For shape 2 by centres, with perCentre() true, the columns are
// str, snaz, syn, snazev, pohyb, spohyb.
QStringList sheetColumns(const CostConditions& c)
{
    const QStringList centre = c.perCentre() ? QStringList{"str", "snaz"} : QStringList{};
    const QStringList amounts{"pohyb", "spohyb"};
    switch (c.volxx) {
    case 1:
        // Without a split by centre each amount stands beside its own period, the compared one in
        // sobdobi.
        return c.perCentre() ? centre + amounts : QStringList{"obdobi", "pohyb", "sobdobi", "spohyb"};
    case 2:
        return centre + QStringList{"syn", c.byCentres ? "snazev" : "nazev"} + amounts;
    case 3:
        return centre + QStringList{"ucet", c.byCentres ? "anazev" : "nazev"} + amounts;
    default:
        return c.byCentres ? QStringList{"dtyp",   "ddruh",  "dintcis", "klic", "str", "ucet",
                                         "obdobi", "doklad", "pozn",    "md",   "dal"}
                           : QStringList{"obdobi", "ucet", "str", "md", "dal", "dtyp", "ddruh", "dintcis"};
    }
}

bool tiskni(Books& books, CostConditions& c, const QString& file)
{
    Costs costs = costsAndRevenues(books, c);
    for (const QString& problem : costs.problems)
        stop(books, problem, books.station.msgcap);
    const bool lines = c.volxx == 4;
    const QString centre = tx(books.station, "Středisko:");
    // Only the list that the shape needs is moved into the dataset. Single movements compute their
    // own popis, since named() works on summary rows alone.
    const Dataset rows =
        lines ? Dataset::of(std::move(costs.lines), {{"popis",
                                                      [centre, centres = centreNames(books)](const CostLine& line) {
                                                          return centre + ' ' + QString::number(line.klic) + ' ' +
                                                                 centres.value(line.klic);
                                                      }}})
              : named(books, std::move(costs.rows));
    // The projection cuts the dataset down to the sheet's columns, so the layout and the print
    // values below play no part in an export.
    if (!file.isEmpty())
        return copytoxls(books, masterdata::withAccountTexts(books.station, projection(rows, sheetColumns(c))), file);
    // The order of the tests matters: perCentre() is asked last, so it tells apart only the two
    // layouts of shape 1. Shape 3 prints with r1hospaw whether split by centre or not.
    const QString layout = lines           ? "r1hospvw"
                           : c.volxx == 2  ? "r1hospsw"
                           : c.volxx == 3  ? "r1hospaw"
                           : c.perCentre() ? "r1hospcw"
                                           : "r1hospow";
    // A blank list means all centres and appears in the heading as 999. The text is used only in
    // vratpop, for a report by centres that is not split into them.
    const QString centres = c._pstr.trimmed().isEmpty() ? "999" : c._pstr.trimmed();
    tiskw(books, layout, rows,
          {{"qqood", c.qqood},
           {"qqodo", c.qqodo},
           {"qqmod", c.qqmod},
           {"qqmdo", c.qqmdo},
           {"volzz", c.volzz},
           {"vyber", tx(books.station, QStringList{"Zisk", "Výnosy", "Náklady"}.value(c.volzz - 1))},
           {"jednotlive", c.perCentre()},
           {"co", tx(books.station, "Stř.")},
           {"vratpop", c.byCentres && !c.perCentre() ? tx(books.station, "Středisko:") + ' ' + centres : QString()},
           {"nadpis", tx(books.station, c.byCentres ? "Přehled hospodaření středisek" : "Přehled hospodaření firmy")}});
    return true;
}

} // namespace

void showCosts(Books& books, bool byCentres)
{
    CostConditions conditions(books);
    // Set before the form is built and not changed by it, since the columns, the layout and the
    // headings all depend on it.
    conditions.byCentres = byCentres;
    CostConditions& c = conditions;

    Form form(books, byCentres ? "Přehled hospodaření středisek" : "Přehled hospodaření firmy");
    form.translated();
    form.row(byCentres ? "Období (RRRR/MM):" : "Období:", periodRange(c.qqood, c.qqodo));
    form.row("Srovn. období:", periodRange(c.qqmod, c.qqmdo));
    form.row("Tvar:", options(c.volxx, {byCentres ? "Celkem" : "Po obdobích", "Syntetické účty", "Analytické účty",
                                        "Jednotlivé pohyby"}));
    if (byCentres) {
        // A list that centreList cannot read is refused as the user leaves the field.
        form.row("Seznam středisek (nevyplníte-li, všechna):", text(c._pstr, 30).onLeave([&] {
            if (!centreList(c._pstr))
                throw Refusal("Zadejte čísla středisek oddělená čárkou.");
        }));
        form.row("Rozbor:", options(c.volyy, {"Celkem", "Jednotlivě"}).across());
    }
    form.row("Výběr:", options(c.volzz, {"Zisk", "Výnosy", "Náklady"}).across());
    form.row("",
             check(c.qqprum, "Průměr").tabStop().onKey(Qt::Key_Return, [&] { c.qqprum = !c.qqprum; }).enabledIf([&] {
                 // By centres the average is offered for shapes 1 to 3. For the firm it is offered
                 // for shapes 2 and 3 only, so it is disabled for the view by periods.
                 return byCentres ? c.volxx != 4 : c.volxx == 2 || c.volxx == 3;
             }));
    // The output happens inside this callback while the form runs, which is why the result of
    // run() is not looked at. Capturing the conditions by reference lets each call see what the
    // form holds at that moment.
    form.row(posting::reportBar(books, [&](const QString& file) { return tiskni(books, c, file); }));
    form.run();
}

} // namespace obrix::books

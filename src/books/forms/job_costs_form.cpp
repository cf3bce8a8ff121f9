/*
 * Reports the costs and revenues of jobs in five shapes, from totals down to single lines, on
 * paper or in a spreadsheet. The form edits one conditions object; `run` passes it to `tiskni`,
 * which computes the figures, adds names to the rows and picks the columns or the print layout
 * from the shape. The shape number in `volxx` steers nearly everything: which result is used,
 * which columns are exported and which controls are enabled. A new shape therefore has to be added
 * in `sheetColumns`, in `tiskni` and in the form together.
 */
#include "books/forms/job_costs_form.h"

#include "books/rules/job_costs.h"
#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "masterdata/forms/boxes.h"

#include "masterdata/rules/accounts.h"
#include <QHash>
#include <QScopeGuard>

namespace obrix::books {

using namespace ui;

namespace {

// The keys are trimmed because the lookups trim their codes too; without that, padded codes would
// not match. A code stored twice keeps the name that was read last.
QHash<QString, QString> jobNames(Books& books)
{
    QHash<QString, QString> jobs;
    books.uzakaz.all().forEach([&](const Uzakaz& job) { jobs[job.zcis.trimmed()] = job.znaz; });
    return jobs;
}

// Adds the job and account names to the summed rows as computed columns. The column functions hold
// copies of the name tables, not references, because the returned dataset outlives this function.
// A code that is missing from its table gives an empty name.
Dataset named(Books& books, std::vector<JobCostRow> rows)
{
    const QHash<QString, QString> jobs = jobNames(books);
    QHash<int, QString> synthetic, analytic;
    books.syucty.all().forEach([&](const Syucty& account) { synthetic[account.sucet] = account.snazev; });
    books.anucty.all().forEach([&](const Anucty& account) { analytic[account.aucet] = account.anazev; });
    const QString job = tx(books.station, "Zakázka:");
    return Dataset::of(std::move(rows),
                       {{"znaz", [jobs](const JobCostRow& row) { return jobs.value(row.zak.trimmed()); }},
                        {"nazev_klice", [jobs](const JobCostRow& row) { return jobs.value(row.klic.trimmed()); }},
                        {"popis",
                         [jobs, job](const JobCostRow& row) {
                             return job + ' ' + row.klic.trimmed() + ' ' + jobs.value(row.klic.trimmed());
                         }},
                        {"snazev", [synthetic](const JobCostRow& row) { return synthetic.value(row.syn); }},
                        {"anazev", [analytic](const JobCostRow& row) { return analytic.value(row.ucet); }}});
}

// The columns follow the shape, the split by job and the comparison. Shape 1 per job gives zak,
// znaz, pohyb, spohyb when compared, and zak, znaz, vynos, naklad, pohyb when not. Shapes 2 and 3
// carry spohyb in both cases.
QStringList sheetColumns(const JobCostConditions& c)
{
    const bool compared = c.compared();
    const QStringList job = c.perJob() ? QStringList{"zak", "znaz"} : QStringList{};
    switch (c.volxx) {
    case 1:
        if (c.perJob())
            return job + (compared ? QStringList{"pohyb", "spohyb"} : QStringList{"vynos", "naklad", "pohyb"});
        return compared ? QStringList{"obdobi", "pohyb", "sobdobi", "spohyb"}
                        : QStringList{"obdobi", "vynos", "naklad", "pohyb"};
    case 2:
        return job + QStringList{"syn", "snazev", "pohyb", "spohyb"};
    case 3:
        return job + QStringList{"ucet", "anazev", "pohyb", "spohyb"};
    default:
        // Every column of the lines, without the heading that their print adds.
        return {"dtyp", "ddruh",  "dintcis", "klic", "zak", "obdobi", "ucet",
                "str",  "doklad", "pozn",    "md",   "dal", "did",    "sid"};
    }
}

bool tiskni(Books& books, const JobCostConditions& c, const QString& file)
{
    // Problems are reported before anything goes out, and the run continues with the rows that
    // were computed.
    JobCosts costs = jobCosts(books, c);
    for (const QString& problem : costs.problems)
        stop(books, problem, books.station.msgcap);
    // Shape 5 exists as a file only. It has its own rows in `exported`, goes out with all of their
    // columns, and without a file name it returns false and prints nothing.
    if (c.volxx == 5)
        return !file.isEmpty() && copytoxls(books, Dataset::of(std::move(costs.exported)), file);
    const QString job = tx(books.station, "Zakázka:");
    // Shape 4 consists of single lines, which need just the heading text `popis` added; the
    // remaining shapes are summed rows and get their names from `named`.
    const Dataset rows =
        c.volxx == 4 ? Dataset::of(std::move(costs.lines), {{"popis",
                                                             [job, jobs = jobNames(books)](const JobCostLine& line) {
                                                                 return job + ' ' + line.klic.trimmed() + ' ' +
                                                                        jobs.value(line.klic.trimmed());
                                                             }}})
                     : named(books, std::move(costs.rows));
    if (!file.isEmpty())
        return copytoxls(books, masterdata::withAccountTexts(books.station, projection(rows, sheetColumns(c))), file);
    const QString layout = c.volxx == 4   ? "r1hospvw"
                           : c.volxx == 2 ? "hospsw"
                           : c.volxx == 3 ? "hospaw"
                           : c.perJob()   ? "hospcw"
                                          : "hospow";
    // The prefix tells a compared layout from a plain one: shape 2 becomes r1hospsw with a
    // comparison and r2hospsw without. The layout of shape 4 already contains its r1, so it must
    // not get a second one.
    tiskw(books, c.volxx == 4 ? layout : (c.compared() ? "r1" : "r2") + layout, rows,
          {{"qqood", c.qqood},
           {"qqodo", c.qqodo},
           {"qqmod", c.qqmod},
           {"qqmdo", c.qqmdo},
           {"vyber", tx(books.station, QStringList{"Zisk", "Výnosy", "Náklady"}.value(c.volzz - 1))},
           {"jednotlive", c.perJob()},
           {"co", job},
           {"vratpop", c.perJob() ? QString() : job + ' ' + c.qzak.trimmed()},
           {"nadpis", tx(books.station, "Přehled nákladů a výnosů na zakázky")}});
    return true;
}

} // namespace

void showJobCosts(Books& books)
{
    const Station& station = books.station;
    JobCostConditions c(books);
    const auto run = [&](const QString& file) {
        notice(books, "Moment prosím ...");
        // The guard takes the waiting notice down on every way out of the lambda, also when
        // `tiskni` throws.
        const auto restore = qScopeGuard([&] { books.zq.clearWait(); });
        return tiskni(books, c, file);
    };
    // The lambda is mutable so that `soubor` lives on between clicks: the name chosen last is
    // passed to the picker at the next export. If the picker returns no name, nothing is computed
    // and the old name stays.
    const auto exportFile = [&, soubor = QString("EXPORT")]() mutable {
        const auto file = pickNewFile(books, {"EXPORT", soubor, {"XLS"}, tx(station, "Název souboru"), "EXPORT"});
        if (!file)
            return;
        soubor = *file;
        if (run(soubor))
            oznam(books, tx(station, "Uloženo do souboru") + ' ' + soubor);
    };
    // Shared by the comparison period and the average, so both go grey together when the
    // comparison is unticked or single lines are chosen.
    const auto comparing = [&] { return c.qqporovnat && c.volxx != 4; };

    Form form(books, "Přehled nákladů a výnosů na zakázky");
    form.translated();
    form.row("Období (RRRR/MM):", periodRange(c.qqood, c.qqodo));
    form.row("", check(c.qqporovnat, "Porovnat s obdobím:").tabStop().enabledIf([&] { return c.volxx != 4; }));
    form.row("Srovn. období:", periodRange(c.qqmod, c.qqmdo).enabledIf(comparing));
    form.row("Zakázka:", masterdata::jobBox(books, c.qzak).enabledIf(station.cfzak));
    form.row("Tvar sestavy:",
             options(c.volxx, {"Celkem", "Syntetické účty", "Analytické účty", "Jednotlivé pohyby", "Export položek"})
                 .onChange([&] {
                     // Single lines cannot be summed by places of the job code, so going to shape
                     // 4 while the third breakdown is set falls back to the second. Otherwise a
                     // disabled choice would remain selected.
                     if (c.volxx == 4 && c.volyy == 3)
                         c.volyy = 2;
                 }));
    Choice places("Součty za míst:", 3);
    places.enabledIf = [&] { return c.volxx != 4; };
    form.row("Rozbor:", options(c.volyy, {Choice("Celkem", 1), Choice("Jednotlivě", 2), places}),
             spinner(c.qpocmist, 1, 9).enabledIf([&] { return c.volyy == 3 && c.volxx != 4; }));
    form.row("Výběr:", options(c.volzz, {"Zisk", "Výnosy", "Náklady"}).across());
    form.row(
        "",
        check(c.qqprum, "Průměr").tabStop().onKey(Qt::Key_Return, [&] { c.qqprum = !c.qqprum; }).enabledIf(comparing));
    const QString tip = "Tisk sestavy podle zadaných podmínek";
    // The print button passes an empty name, which `tiskni` reads as a request to print. It is off
    // for shape 5, which has no print layout.
    form.buttons(iconButton("printer", tip, [&] { run({}); }).named("tisk").enabledIf([&] { return c.volxx != 5; }),
                 iconButton("file-earmark-spreadsheet", tip, exportFile).named("export"),
                 cancelButton({}).named("konec").tip("Zpět do hlavní nabídky"));
    form.run();
}

} // namespace obrix::books

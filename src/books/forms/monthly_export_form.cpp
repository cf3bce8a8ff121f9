/*
 * Exports month-by-month amounts to a workbook in one pass: conditions, computation, file name,
 * writing. The form closes before the figures are computed, and the file name is asked for only
 * once there is something to save. Leaving the form or the file name empty-handed ends the export
 * with nothing written.
 */
#include "books/forms/monthly_export_form.h"

#include "books/rules/monthly_export.h"
#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/messages.h"
#include "framework/ui/spreadsheets.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;

void showMonthlyExport(Books& books)
{
    const Station& station = books.station;
    MonthlyExportConditions c;
    // Builds a key handler that flips the given flag. It keeps a reference, so it may only be
    // given fields of `c`, which outlives the form.
    const auto toggles = [](bool& flag) { return [&flag] { flag = !flag; }; };

    Form form(books, posting::withFiscalYear(station, "Export účetních dat do XLS"));
    form.translated();
    // The shapes beside the conditions, so that the form is no wider than its title asks.
    form.beside([&] {
        form.section([&] {
            form.row("Tvar dat:", options(c.volxx, {"Analytické účty", "Syntetické účty", "Skupiny účtů",
                                                    "Výsledovka-A", "Výsledovka-B", "Rozvaha-A", "Rozvaha-B"}));
        });
        form.section([&] {
            form.row("Středisko:", masterdata::centreBox(books, c.qqstr).enabledIf(station.cfstr));
            form.row("",
                     check(c.qqucty, "Rozepsat účty").tabStop().onKey(Qt::Key_Return, toggles(c.qqucty)).enabledIf([&] {
                         return c.statementShape();
                     }));
            form.row(
                "",
                check(c.qq56, "Jen náklady a výnosy").tabStop().onKey(Qt::Key_Return, toggles(c.qq56)).enabledIf([&] {
                    return c.volxx <= 2;
                }));
            form.row("", check(c.qqkumul, "Kumulovat pohyby").tabStop().onKey(Qt::Key_Return, toggles(c.qqkumul)));
        });
    });
    form.buttons(okButton("O K"), cancelButton("konec"));
    if (!form.run())
        return;

    // A tick stays set when its box goes grey, so flags that do not fit the shape are dropped in a
    // copy. For example, ticking only costs and revenues in shape 1 and then moving to shape 4
    // leaves `c.qq56` true, but `chosen.qq56` is false because 4 > 2.
    MonthlyExportConditions chosen = c;
    chosen.qqucty = c.qqucty && c.statementShape();
    chosen.qq56 = c.qq56 && c.volxx <= 2;
    notice(books, "Moment prosím ...");
    const std::optional<Dataset> sheet = monthlyBalances(books, chosen);
    books.zq.clearWait();
    // An empty result means that no data matched; the notice is already down by then, so the
    // message stands alone.
    if (!sheet) {
        oznam(books, "Nenašel jsem data pro export");
        return;
    }
    const QString file = ulozxls(books, "Název souboru:");
    if (file.isEmpty())
        return;
    if (copytoxls(books, *sheet, file))
        oznam(books, tx(station, "Uloženo do souboru") + ' ' + file);
}

} // namespace obrix::books

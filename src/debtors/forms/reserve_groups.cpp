/*
 * Offers a choice of receivable groups and a reference day, then prints or exports the rows for
 * them. The form edits `choice` in place, and both outputs start from `reserveGroups` with that
 * same choice, so paper and spreadsheet follow the same conditions.
 */
#include "debtors/forms/reserve_groups.h"

#include "debtors/rules/reserve_groups.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"

namespace obrix::debtors {

using namespace ui;

void showReserveGroups(Books& books)
{
    ReserveChoice choice = ReserveChoice::initial(books);
    // The groups are worked out at each call, not when the form opens, so ticks changed between
    // two prints take effect.
    const auto tiskni = [&] {
        tiskw(books, "rbloky1", reserveRows(reserveGroups(books, choice)), {{"datum", choice.asOf}});
    };
    const auto write = [&](const QString& file) {
        return copytoxls(books, reserveExport(reserveGroups(books, choice)), file);
    };

    Form form(books, "Sestavy po blocích pohledávek");
    form.translated();
    form.group("Výběr sestavy:", [&] {
        form.row(check(choice.notEligible, "Nesplňující podmínky pro vytváření rezerv").tabStop());
        form.row(check(choice.insolvency, "Konkurzy").tabStop());
        form.row(check(choice.small, "Malé pohledávky do 30 tis. za dlužníka").tabStop());
        form.row(check(choice.upTo200k, "Nežalováno u soudu do 200 tis.").tabStop());
        form.row(check(choice.sued, "Žalováno u soudu").tabStop());
    });
    form.row("Splatnosti počítat ke dni:", date(choice.asOf));
    form.row(cnt_tisk(tiskni, write));
    form.run();
}

} // namespace obrix::debtors

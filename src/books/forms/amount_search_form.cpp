/*
 * Runs two dialogs over the ledger, one looking for an amount and one matching the amounts on an
 * account. Both follow the same path: a conditions object supplies the starting values, the form
 * edits it in place, a rule function turns it into lines, and the lines go to a print layout
 * together with the conditions. Leaving a form without confirming ends the command before the rule
 * function is called.
 */
#include "books/forms/amount_search_form.h"

#include "books/forms/account_choice.h"
#include "books/rules/amount_search.h"
#include "framework/ui/buttons.h"
#include "framework/ui/forms.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/values/text.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;
using namespace masterdata;

void showAmountSearch(Books& books)
{
    const Station& station = books.station;
    AmountConditions conditions(books);

    Form form(books, posting::withFiscalYear(station, "Hledání částky v hlavní knize"));
    form.translated();
    form.row("Období:", periodRange(conditions.qqood, conditions.qqodo, yearWithOpening(station)));
    form.row("Zadejte hledanou částku:", number(conditions.cas1, 10, 2));
    form.row("+ / - toleranci:", number(conditions.tol, 10, 2));
    form.row("Na straně:", options(conditions.strana, {"Vše", "Má dáti", "Dal"}).across());
    form.buttons(okButton("tisk"), cancelButton("konec"));
    if (!form.run())
        return;

    // Declared outside the block so that the lines outlive the progress window, which is gone
    // before printing starts.
    std::vector<FoundLine> found;
    {
        // How much of the books has been read, as a percentage.
        ProgressWindow window(books, "Hledání částky v hlavní knize");
        found = searchAmount(books, conditions, Progress([&](qint64 done, qint64 total) {
                                 // Multiplying before dividing keeps the whole-number percentage:
                                 // 50 of 200 gives 25. A total of zero shows 100 instead of
                                 // dividing by zero.
                                 window.setText(QString("%1 %").arg(total > 0 ? done * 100 / total : 100, 3));
                                 window.report(done, total);
                             }));
    }
    // The side counts from 1 and the list of its names from 0, so strana 2 prints "Má dáti".
    tiskw(books, "r1pohw", Dataset::of(std::move(found)),
          {{"cas1", conditions.cas1},
           {"tol", conditions.tol},
           {"strana", conditions.strana},
           {"strana_text", QStringList{"Vše", "Má dáti", "Dal"}.value(conditions.strana - 1)},
           {"qqood", conditions.qqood},
           {"qqodo", conditions.qqodo}});
}

void showAgreement(Books& books)
{
    const Station& station = books.station;
    AgreementConditions conditions(books);

    Form form(books, posting::withFiscalYear(station, "Odsouhlasení částek na účtu"));
    form.translated();
    form.row("Období:", periodRange(conditions.qqood, conditions.qqodo, yearWithOpening(station)));
    askAccount(form, books, conditions);
    form.row("Tisknout:", options(conditions.differencesOnly, {"Vše", "Rozdíly"}).across());
    form.buttons(okButton("tisk"), cancelButton("konec"));
    if (!form.run())
        return;

    notice(books, "Moment, prosím...");
    std::vector<AgreedLine> lines = agreeAmounts(books, conditions);
    books.zq.clearWait();
    // This layout takes the period as qqobd1 and qqobd2, unlike the one for the amount search,
    // which takes it as qqood and qqodo.
    tiskw(books, "r2pohw", Dataset::of(std::move(lines)),
          {{"qpucet", accountChosen(station, conditions)},
           {"qqobd1", conditions.qqood},
           {"qqobd2", conditions.qqodo},
           {"_pstr", conditions._pstr},
           {"rozdily", conditions.differencesOnly}});
}

} // namespace obrix::books

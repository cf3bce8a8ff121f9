/*
 * Shows the jobs in an editable CodeList and opens a detail form for the job being edited. The
 * grid holds the code, description, company number and closed mark; the rules for spreading costs
 * and revenues are found only in the detail form. Printing queries jobs(books) anew.
 */
#include "masterdata/forms/job_list.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/jobs.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

/// The job's detail form.
void pzakp(Books& books, Uzakaz& job)
{
    Form form(books, "Číselník zakázek");
    // Changes go to the table while the form is open, which is why it has just a closing button
    // and the result of run() is not used.
    form.writeThrough(books.uzakaz, job);
    form.row("Zakázka:", text(job.zcis).readOnly(), text(job.znaz));
    form.group("Rozpouštění nákladů:", [&] {
        form.row("Typ zakázky:", options(job.ntyp, {"Neutrální", "Režijní (rozpouštěné)", "Nákladové "}));
        form.row("Rozpouštět účty:", number(job.nuct1), "-", number(job.nuct2), "Váha:", number(job.nvaha));
    });
    form.group("Rozpouštění výnosů:", [&] {
        form.row("Typ zakázky:", options(job.vtyp, {"Neutrální", "Režijní (rozpouštěné)", "Výnosové"}));
        form.row("Rozpouštět účty:", number(job.vuct1), "-", number(job.vuct2), "Váha:", number(job.vvaha));
    });
    // icoBox offers the partner picker but checks nothing, so a number without a partner can be
    // typed.
    form.row("IČO:", icoBox(books, job.ico), check(job.zuzav, "uzavřená"));
    form.buttons(closeButton());
    form.run();
}

} // namespace

void showJobs(Books& books)
{
    CodeList list(books, "Oprava seznamu zakázek", books.uzakaz);
    list.column("Zakázka", Uzakaz::Zcis).upper();
    list.columns({{"Popis zakázky", Uzakaz::Znaz}, {"IČO", Uzakaz::Ico}, {"Uzav.", Uzakaz::Zuzav}});
    list.onEdit([&](Uzakaz& job) { pzakp(books, job); });
    list.onPrint([&] { tiskw(books, "r0zakaz", Dataset::of(jobs(books).rows())); });
    list.run();
}

} // namespace obrix::masterdata

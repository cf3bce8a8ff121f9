/*
 * Prints payment reminders for one customer at a time and, once the user confirms, records them on
 * the invoices. A number typed or picked loads the customer and his candidate lines; the user
 * ticks lines, and one of three buttons prints that level. The form's lambdas share the number,
 * the lines and the grid by reference, so the grid is reloaded after the lines change. The outer
 * loop opens a fresh form until the user agrees to end.
 */
#include "debtors/forms/reminder_single.h"

#include "debtors/forms/reminder_print.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "masterdata/forms/pickers.h"

namespace obrix::debtors {

using namespace ui;

namespace {

/// `t0upomjv`: one customer's reminder. `ownAddress` outlives the form.
void remindOneCustomer(Books& books, bool& ownAddress)
{
    // `llcfm` is the number in the field, `fm1` the number whose lines were last read; a
    // difference means that the list is out of date.
    qint64 llcfm = 0, fm1 = 0;
    Afm customer;
    QDate lldat = books.station.datum;
    std::vector<ReminderLine> lines;
    const Grid grid(lines);

    const auto clear = [&] {
        llcfm = fm1 = 0;
        customer = {};
        lines.clear();
        grid.reload();
    };
    // `prepocet`
    const auto recompute = [&] {
        customer = books.afm.find(Afm::Fcis == llcfm).value_or(Afm{});
        fm1 = llcfm;
        lines = customerCandidates(books, llcfm);
        grid.reload();
        if (lines.empty())
            oznam(books, "Tento odběratel nemá neuhrazené faktury !");
    };
    const auto pick = [&] {
        if (const auto picked = masterdata::hledafm(books))
            llcfm = picked->fcis;
        recompute();
    };

    const Box number = ui::number(llcfm, 10).onDoubleClick(pick).onKey(Qt::CTRL | Qt::Key_Return, pick).onLeave([&] {
        if (llcfm != 0)
            recompute();
    });
    const auto tick = reminderColumns(grid, ReminderLine::Oznac);

    const auto print = [&](int level) {
        std::vector<ReminderLine> chosen;
        for (const ReminderLine& line : lines)
            if (line.oznac && line.vyber)
                chosen.push_back(line);
        // What another station has reminded since the customer was chosen leaves the letter and the list.
        const auto meanwhile = remindedMeanwhile(books, chosen, level);
        if (!meanwhile.empty()) {
            const auto among = [&](const ReminderLine& line) {
                return std::ranges::any_of(meanwhile,
                                           [&](const ReminderLine& other) { return sameInvoice(line, other); });
            };
            // The same invoices go from both lists: with three ticked and one of them in
            // `meanwhile`, two stay for the letter.
            std::erase_if(chosen, among);
            std::erase_if(lines, among);
            oznam(books, skippedReminders(meanwhile, false));
        }
        // The steps run in this order and stop at the first that fails, so nothing is recorded
        // unless printing succeeded and the user agreed. When the check above took every ticked
        // line, printing is skipped altogether.
        if ((meanwhile.empty() || !chosen.empty()) &&
            printReminder(books, chosen, {.level = level, .ownAddress = ownAddress, .printed = lldat}) &&
            jistota(books, "Zaznamenat upomínku do faktur ?", true)) {
            const RecordedReminder done = recordReminder(books, chosen, level);
            // With the ticked lines gone, the next button press cannot take them again; those
            // skipped while recording go too.
            std::erase_if(lines, [](const ReminderLine& line) { return line.oznac && line.vyber; });
            if (!done.skipped.empty())
                oznam(books, skippedReminders(done.skipped, true));
        }
        grid.reload();
        // `clear` sets the number to 0, which the choice of focus below relies on to lead the user
        // to the next customer.
        if (lines.empty())
            clear();
        if (llcfm == 0)
            number.focus();
        else
            tick.focus();
    };

    Form form(books, "Tisk upomínky odběrateli");
    form.row("Odběratel:", number.tip("Dvojklik nebo Ctrl+Enter: adresář partnerů"),
             shown([&] { return customer.fna1; }).wide().named("Název"));
    form.row("", shown([&] { return customer.fna2; }).wide().named("Název 2"));
    form.row("", shown([&] { return customer.fuli; }).wide().named("Ulice"));
    form.row("", shown([&] { return customer.fpsc; }).blankZero().named("PSČ"),
             shown([&] { return customer.fobe; }).wide().named("Obec"));
    // Leaving the number field at 0 does not reload, so this catches it: with 0 typed over 120,
    // `fm1` is still 120 and the list is read again for 0.
    form.row("Tisk dne:", date(lldat).onLeave([&] {
        if (llcfm != fm1)
            recompute();
    }),
             check(ownAddress, "Vaši adresu").tabStop());
    form.row(grid.lines(12));
    form.buttons(button("1.upomínka", [&] { print(1); }), button("2. upomínka", [&] { print(2); }),
                 button("3. upomínka", [&] { print(3); }), gap(), cancelButton("konec"));
    number.focus();
    form.run();
}

} // namespace

void remindCustomers(Books& books)
{
    // Each customer's invoices are read when he is chosen, so a long saldo costs nothing before the form.
    if (!hasReminderCandidates(books))
        return oznam(books, "Nejsou žádné faktury pro upomínky !");
    // Declared outside the loop so that the user's tick carries over to the next customer's form.
    bool ownAddress = true;
    do
        remindOneCustomer(books, ownAddress);
    while (!jistota(books, "Ukončit tisk upomínek ?"));
}

} // namespace obrix::debtors

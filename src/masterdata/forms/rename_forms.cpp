/*
 * Renames accounts, cost centres and jobs. Each form keeps the row as it was shown and edits a
 * copy; the ok button hands both to storeRenamed inside a transaction, and cancelling stores
 * nothing. The shown row must stay untouched, since only its comparison with the copy tells what
 * the user changed.
 */
#include "masterdata/forms/rename_forms.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

constexpr auto title = "Oprava názvu položky";

/// Writes what the form changed onto the record as read again, inside the caller's transaction: none where another
/// station deleted it meanwhile.
template <class Row>
void storeRenamed(Table<Row>& table, const Row& shown, const Row& renamed)
{
    if (table.read(shown.recno).deleted)
        Form::deletedMeanwhile();
    table.update(shown, renamed);
}

} // namespace

void fm_nazev(Books& books, const Anucty& account)
{
    const auto synthetic = syntheticOf(books, account.aucet);
    Anucty renamed = account;
    // An account without a synthetic one gets a blank Syucty, just so that the two check boxes
    // have fields to bind to. They are then disabled, and store skips the blank.
    Syucty switched = synthetic.value_or(Syucty{});
    const auto store = [&] {
        // The name and the switches belong to different tables, and one transaction keeps them
        // together. The switches sit on the synthetic account, so a change reaches the other
        // analytic accounts under it too.
        books.transaction([&] {
            storeRenamed(books.anucty, account, renamed);
            // Unchanged switches write nothing, so only new ones need the synthetic account still there.
            if (synthetic && switched != *synthetic)
                storeRenamed(books.syucty, *synthetic, switched);
        });
    };

    Form form(books, title);
    form.bind(renamed);
    form.row("Název účtu " + accountText(books.station, account.aucet) + ":", text(renamed.anazev));
    form.row(check(switched.sstred, "Účtovat na střediska (podle synt.účtu)").enabledIf(synthetic.has_value()));
    form.row(check(switched.szakaz, "Účtovat na zakázky (podle synt.účtu)").enabledIf(synthetic.has_value()));
    form.buttons(okButton(" ok", store), cancelButton(" konec"));
    form.run();
}

void fm_nazev(Books& books, const Str& centre)
{
    Str renamed = centre;
    Form form(books, title);
    form.bind(renamed);
    form.row(QString("Název střediska %1:").arg(centre.scis), text(renamed.snaz));
    const auto store = [&] { books.transaction([&] { storeRenamed(books.str, centre, renamed); }); };
    form.buttons(okButton(" ok", store), cancelButton(" konec"));
    form.run();
}

void fm_nazev_zak(Books& books, const Uzakaz& job)
{
    Uzakaz renamed = job;
    Form form(books, title);
    form.bind(renamed);
    form.row("Název zakázky " + job.zcis + ":", text(renamed.znaz));
    form.row("IČO:", icoBox(books, renamed.ico));
    const auto store = [&] { books.transaction([&] { storeRenamed(books.uzakaz, job, renamed); }); };
    form.buttons(okButton(" ok", store), cancelButton(" konec"));
    form.run();
}

} // namespace obrix::masterdata

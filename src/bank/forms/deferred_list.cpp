/*
 * Lists the bank items that still have something to post and carries them into the journal whole,
 * in part, or by a rule learned from them. The buttons pass the listed item to zauctb or zauctbn,
 * which turn it into a Payment, prepare the pre-posting lines and hand them to the posting editor;
 * zauctb can also post them directly. The chosen account, filter and sorting letter are locals of
 * showUnpostedItems, bound to boxes and read by the hooks at the time of use.
 */
#include "bank/forms/deferred_list.h"

#include "bank/forms/rule_form.h"
#include "bank/rules/deferred_items.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/cards.h"
#include "posting/forms/deferred_list.h"
#include "posting/forms/posting_editor.h"
#include "posting/rules/matching.h"
#include "posting/rules/numbering.h"

namespace obrix::bank {

using namespace ui;
using posting::Extent;
using posting::Payment;

namespace {

using List = posting::DeferredList<Platby>;

/// Where a posting goes: 0 means the usual counter account.
struct Target {
    int account = 0;
    /// Without the posting editor.
    bool isAutomatic = false;
};

/// Posts the remainder of an item, or a part of it.
void zauctb(Books& books, const Platby& item, Extent extent, const Target& target = {})
{
    // The part is settled before the item is given a type, so leaving at this point changes
    // nothing.
    const auto part = partToPost(books, Payment::of(item), extent);
    if (!part)
        return;
    // An item without a type becomes "U" first, and the payment is built from the retyped item,
    // not from the listed one.
    const Payment payment = Payment::of(item.typpl.isEmpty() ? retype(books, item, "U") : item);
    // The counter account takes its centre from the payment. With account 0 this value is left
    // unused and prePostPayment gets no counter account; with 518000 it gets 518000 and that
    // centre.
    const auto counter = posting::Allocation{target.account, payment.centre};
    const posting::PrePosting lines =
        prePostPayment(books, payment, part->amount, target.account != 0 ? std::optional(counter) : std::nullopt);

    // The tick alone does nothing: without an account the lines go through the editor.
    const bool isAutomatic = target.account != 0 && target.isAutomatic;
    // Lines that name an unknown account are not posted unseen but opened in the editor. When the
    // editor reports that nothing was posted, the function ends before the notice.
    if (isAutomatic && posting::namesOnlyKnownAccounts(books, lines))
        posting::postDeferred(books, payment, lines, *part, posting::zamkni_hkf(books, "B"),
                              posting::PostedLines::Unseen);
    else if (!postInEditor(books, payment, lines, *part))
        return;
    if (isAutomatic)
        notice(books, "Odúčtováno na účet " + masterdata::accountText(books.station, target.account));
}

/// Learns a pre-assignment rule from an item, and posts the item by it.
void zauctbn(Books& books, const Platby& listed)
{
    // The dialog has already stored the rule when it returns one. The item's amount goes along
    // because a rule for any amount has none of its own to split into VAT.
    const auto rule = predkbn(books, posting::ruleLearnedFrom(listed), listed.caspl);
    if (!rule)
        return;
    // From here on the item returned by takeLearnedRule counts, and the listed one is no longer
    // used.
    const Platby item = takeLearnedRule(books, listed, *rule);
    const Payment payment = Payment::of(item);
    // The editor's answer is not needed: the rule stays stored even if this item is not posted
    // now.
    postInEditor(books, payment, posting::prePostByRule(books, item, *rule), posting::PartialAmount::of(payment));
}

/// The print of the items listed.
void t1bank(Books& books, const Query<Platby>& items)
{
    // This asks about the whole table, not the listed items, so a filter that matches nothing
    // still leads to the choice of layout.
    if (!books.platby.all().exists())
        return oznam(books, "Není zadána žádná položka");
    // The order must agree with the captions below and with UnpostedLayout. The choice counts from
    // 1: the second caption gives volba 2, hence layouts[1], "r1bank2w".
    const QStringList layouts{"r1bankw", "r1bank2w", "r1bank3w"};
    posting::askUnpostedPrint(books, "Banka", "Tisk přehledu nezaúčtovaných plateb",
                              {"Podle období", "Podle účtů", "Podle deviz"}, [&](int volba) {
                                  tiskw(books, layouts[volba - 1], unpostedReport(books, items, UnpostedLayout(volba)),
                                        {{"napis", "Přehled nezaúčtovaných plateb"}});
                              });
}

/// A double click in the last column writes `letter`.
void addColumns(Books& books, const List& list, const QString& letter)
{
    const auto isTaxDocument = Platby::Typpl == "D";
    // A foreign item shows what remains in its own currency: with zbyplm 100 and zbypl 2500 the
    // column says 100.00, and the currency column beside it tells of what.
    const auto remainder = [](const Platby& item) { return item.cizmpl ? item.zbyplm : item.zbypl; };

    const Grid<Platby>& grid = list.grid;
    grid.columns({{"Období", Platby::Obdpl}, {"BA", Platby::Banpl}});
    grid.column("Č.výpisu", [](const Platby& item) { return posting::statementLineText(item.cvupl); })
        .chars(7)
        .markIf(isTaxDocument);
    grid.column("Datum", Platby::Datpl).markIf(isTaxDocument);
    grid.column("Typ", Platby::Typpl, "!").editable().markIf(isTaxDocument).onChange([&books](Platby& item) {
        item = retype(books, item, item.typpl);
    });
    grid.column("K zaúčtování", remainder, "999 999 999.99").markIf(isTaxDocument);
    grid.column("Měna", Platby::Menapl);
    list.typedColumn("Popis platby", Platby::Adrpl);
    list.typedColumn("Var.symbol", Platby::Cispl);
    grid.column("Bankovní účet", Platby::Uctpl);
    grid.column("K.S.", Platby::Konpl).blankZero();
    grid.column("Spec.s.", Platby::Spepl).blankZero();
    grid.column("Konto", [&books](const Platby& item) { return listedKonto(books.station, Payment::of(item)); })
        .chars(posting::listedKontoChars(books.station));
    // A typed letter and a double click both go through setSortingLetter. `letter` is held by
    // reference, so a double click writes the choice valid at that moment, and the caller's
    // variable must live as long as the form runs.
    list.typedColumn({"S", Platby::Saldo, "!"},
                     [&books](Platby& item) { item = setSortingLetter(books, item, item.saldo); })
        .onDoubleClick([&books, &letter](Platby& item) { item = setSortingLetter(books, item, letter); });
}

} // namespace

void showUnpostedItems(Books& books)
{
    List list(books, unpostedItems(books));
    if (list.grid.count() == 0)
        return oznam(books, "V bance nejsou žádné platby k zaúčtování");

    QString filter = "Vše", letter = "-";
    Target target;
    // Posting in part and learning a rule are limited to items that are neither "F" nor "D".
    const auto isPlain = !oneOf(Platby::Typpl, {"F", "D"});
    // Only whole posting follows the account box and the automatic tick; a partial one keeps the
    // default target and so always opens the editor.
    const auto postWhole = [&](const Platby& item) { zauctb(books, item, Extent::Whole, target); };
    const auto postPart = [&](const Platby& item) { zauctb(books, item, Extent::Partial); };
    addColumns(books, list, letter);

    // Zero is not looked up, as it stands for the usual counter account.
    const Box account = masterdata::accountBox(books, target.account).onChange([&] {
        if (target.account != 0)
            masterdata::checkAccount(books, target.account);
    });
    // A new filter replaces the query behind the list, and the print follows it because it asks
    // for list.listed() when pressed.
    const Box filters =
        ui::list(filter, {"Vše", "X", "O", "D", "Z", "-", ">0", "<0"}).tip("Filtruje podle sloupce S").onChange([&] {
            list.show(unpostedItems(books, filter));
        });
    const Box letters = ui::list(letter, {"-", "X", "O", "D", "Z"})
                            .tip("Dvojklikem na platbě ve sloupci \"S\" se zapíše zvolená hodnota");

    Form form(books, "Odložená účtování v bance");
    form.fillScreen();
    form.row(list.grid);
    form.row("Účet:", account, check(target.isAutomatic, "Automaticky"), "Filtr:", filters, "Nastavit:", letters);
    // The type decides what is on offer. An untyped item can be posted whole or in part, paired,
    // or learned from; "F" can only be paired; "D" can be posted whole or have its VAT corrected.
    form.buttons(list.wholeButton("zauctovat", Platby::Typpl != "F", postWhole),
                 list.partButton("castecne", isPlain, postPart), list.pairingButton(oneOf(Platby::Typpl, {"", "F"})),
                 list.button("naučit", "Zadá účet a středisko pro automatické zaúčtování opakujících se plateb",
                             isPlain, [&](const Platby& item) { zauctbn(books, item); }),
                 list.vatButton(Platby::Typpl == "D"), gap(),
                 button("tisk", [&] { t1bank(books, list.listed()); }).tip("Opis seznamu").returnsFocus(),
                 list.cardButton(posting::infopl), closeButton());
    form.run();
}

} // namespace obrix::bank

/*
 * Holds the forms that maintain the price list, the types of issued invoices and the settings of
 * issuing. The two lists hand an ordered query to a CodeList and add columns and callbacks for
 * printing or details. The detail form of a type and the settings form write through: a change
 * goes to its table as it is made, after a check of the centres. Long texts are the exception, as
 * edit_tx works on a copy and gives it back only when confirmed.
 */
#include "issuing/forms/code_lists.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/forms/posting_confirmation.h"
#include "issuing/rules/code_lists.h"
#include "issuing/rules/goods_invoice.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"

namespace obrix::issuing {

using namespace ui;

namespace {

/// The detail form of an issued-invoice type; every change is stored at once.
void pnastvfp(Books& books, NastVf& type)
{
    // A typd of 0 matches none of the three choices of the list below. It is stored as an invoice
    // before the form opens, and type takes over the row that edit returns, so the form starts
    // from what is stored.
    if (type.typd == 0)
        type = books.nast_vf.edit(type, [](NastVf& stored) { stored.typd = Invoice; });
    Form form(books, "Typ vystavovaných faktur");
    // The type's centre goes onto the postings of the invoices issued under it.
    form.writeThrough(books.nast_vf, type, [&books](const NastVf& stored, const NastVf& changed) {
        // Both the stored and the changed centre are passed, so that a centre entered just now can
        // be told from one that was already there and must not block changes of other fields.
        masterdata::refuseNewUnknownCentres(books, {stored.str}, {changed.str});
    });
    form.row("Číslo:", shown(type.cis));
    form.row("Označení:", text(type.nazev));
    // The numbers beside the names are the values kept in typd.
    form.row("Doklad:", list(type.typd, {{"Faktura", 1}, {"Vrubopis", 2}, {"Dobropis", 3}}));
    form.row("Druh faktury:", list(type.drufa, choicesOf(customerInvoiceTypes(books))));
    form.row("Druh daňového dokladu:", list(type.dddfa, choicesOf(saleTaxKinds(books))));
    // As wide as the widest account, also when the main one is blank and no other is kept.
    form.row("Bankovní účet:", list(type.bank_ucet, choicesOf(bankAccounts(books))).chars(Dod::Duct1.field().width));
    // The next number can be entered only while the box is ticked. The condition reads type by
    // reference and so follows the box while the form is open.
    form.row(check(type.vl_rada, "Číslovat vlastní řadou - následující číslo:").tabStop(),
             number(type.ncislo).named("Násl.číslo").enabledIf([&type] { return type.vl_rada; }));
    form.row("Středisko:", number(type.str));
    form.row("Text do paty dokladu:", memo(type.pata).lines(4).wide());
    form.row("Označení souboru sestavy (FAKTURAxx):", text(type.fa_frx).upper());
    form.row(check(type.rezim_pdp, "Režim přenesení daňové povinnosti").tabStop());
    // The text goes back into type, the row this form writes through, and not directly into the
    // table.
    form.buttons(button("Patička-anglicky", [&] { edit_tx(books, type.pata_aj); }).tip("Oprava anglické verze patičky"),
                 button("Patička-německy", [&] { edit_tx(books, type.pata_nj); }).tip("Oprava německé verze patičky"),
                 closeButton());
    form.translated();
    form.run();
}

} // namespace

void edit_tx(Books& books, QString& text)
{
    // The memo is bound to this copy, so a cancelled form leaves the caller's text as it was.
    QString edited = text;
    Form form(books, "Oprava textu");
    form.row(memo(edited).lines(8).wide());
    form.buttons(ano_ne());
    if (form.run())
        text = edited;
}

void pdodvf(Books& books)
{
    // The row read below must exist, so an empty table first gets one with default values. Once
    // there is a row, nothing is added.
    books.transaction([&] {
        if (!books.dodf.all().exists())
            books.dodf.append({});
    });
    // The fields of all the pages are bound to this local row, so it has to live until run
    // returns.
    Dodf settings = books.dodf.row();
    Form form(books, "Nastavení údajů pro tisk faktur:");
    // The centres of goods invoices, penalties, advances and tax corrections are compared
    // together, the stored four against the changed four. A new kind of document with a centre of
    // its own belongs in this list as well.
    form.writeThrough(books.dodf, settings, [&books](const Dodf& stored, const Dodf& changed) {
        const auto centres = [](const Dodf& invoices) {
            return QList{invoices.dstf, invoices.dstp, invoices.dstz, invoices.dsti};
        };
        masterdata::refuseNewUnknownCentres(books, centres(stored), centres(changed));
    });
    const auto code = [](QString& value) { return text(value).upper(); };
    // The click comes long after this helper has returned, so the inner lambda captures just the
    // books and the footer, which both still exist then, and not the caption or the tip.
    const auto footerButton = [&](const QString& caption, const QString& tip, QString& footer) {
        return button(caption, [&books, &footer] { edit_tx(books, footer); }).tip(tip);
    };
    form.page("Za zboží", [&] {
        form.row("Typ faktury:", code(settings.ddrf), "Druh daňového dokladu:", code(settings.dddf));
        // The kinds of document count separately: dfak here, dfap, dfaz and dfai on their own
        // pages. Changing one next number leaves the other series alone.
        form.row("Číslo následující faktury:", number(settings.dfak), "Středisko:", number(settings.dstf));
        form.row("Patička faktury:", memo(settings.dfap1).lines(3).wide());
        // Limited to 0, 1 or 2 decimal places.
        form.row("FA zaokrouhlit na des.míst:", number(settings.dzaokrc).range(0, 2));
        form.row(check(settings.ddphf, "Ceny za jednotku s DPH").tabStop(),
                 check(settings.dzaokrd, "Nezaokrouhlit DPH").tabStop());
        form.row(check(settings.dodectz, "Při uložení odečíst zálohu").tabStop(),
                 check(settings.d3des, "Množství na 3 des. místa").tabStop());
        form.row(check(settings.uctfakt, "Účtovat faktury při uložení").tabStop(),
                 check(settings.cis_zb, "Zobrazovat číslo položky z ceníku").tabStop());
        form.row("Tělo faktury doplnit na počet řádků (23):", number(settings.poc_radku));
        form.row(footerButton("Patička-anglicky", "Oprava anglické verze patičky", settings.dfap1_aj),
                 footerButton("Patička-německy", "Oprava německé verze patičky", settings.dfap1_nj),
                 footerButton("Tělo e-mailu", "Oprava textu do těla e-mailu", settings.email_tx));
    });
    form.page("Penalizační", [&] {
        form.row("Číslo násl. penalizační faktury:", number(settings.dfap));
        form.row("Typ faktury:", code(settings.ddrp), "(Druh daňového dokladu:)", code(settings.dddp));
        form.row("Středisko:", number(settings.dstp));
        form.row("Patička faktury:", memo(settings.dfap1p).lines(3).wide());
    });
    form.page("Zálohové", [&] {
        form.row("Číslo následující zálohové faktury:", number(settings.dfaz));
        form.row("Patička faktury:", memo(settings.dfaz1).lines(3).wide());
        // Also read when an advance is corrected from the list of copies: only while it is set
        // does a missing pending row bring up a warning there.
        form.row(check(settings.dulozf, "Ukládat faktury do souboru pro pořízení").tabStop());
        form.row("Typ faktur:", code(settings.ddrz), "(Druh daňového dokladu:)", code(settings.dddz));
        form.row("Středisko:", number(settings.dstz));
        // A second counter on this page: the tax documents for advances received do not share the
        // numbers of dfaz.
        form.row("Číslo následujícího DD k přijaté záloze:", number(settings.dcddpl));
    });
    form.page("Společné", [&] {
        form.row("Splatnost faktur ve dnech:", number(settings.dspl));
        form.row("Počet kopií:", number(settings.dpock));
        form.group("K elektronickému podpisu:", [&] {
            form.row("Popis umístění:", text(settings.cert_loc));
            form.row("Popis důvodu podpisu:", text(settings.cert_reas));
        });
    });
    form.page("Uživ.sestavy", [&] {
        form.row("Pata pro CZ fakturu:", text(settings.dpata11));
        form.row("", text(settings.dpata12));
        form.row("", text(settings.dpata13));
        form.row("Pata pro cizí fakturu:", text(settings.dpata11c));
        form.row("", text(settings.dpata12c));
        form.row("", text(settings.dpata13c));
        form.row("Patička:", text(settings.dpata1));
        form.row("", text(settings.dpata2));
        form.row("", text(settings.dpata3));
    });
    form.page("DD podle §44", [&] {
        form.row("Číslo následujícího daňového dokladu:", number(settings.dfai));
        form.row("Patička dokladu:", memo(settings.dfai1).lines(3).wide());
        form.row("Typ faktury:", code(settings.ddri), "Druh daňového dokladu:", code(settings.dddi));
        form.row("Středisko:", number(settings.dsti));
        form.row("Patička dokladu - po úhradě:", memo(settings.dfai2).lines(3).wide());
    });
    form.buttons(closeButton());
    form.run();
}

void showPriceList(Books& books)
{
    // Runs before the list opens, because the rows are ordered by Ccis and shown with it.
    numberPriceList(books);
    // A query, not a set of rows: the print below calls rows() at the moment of printing and so
    // includes what has been changed in the list by then.
    const auto items = books.ccenik.all().orderBy(Ccenik::Ccis);
    CodeList list(books, "Oprava ceníku položek", items);
    list.column("Číslo", Ccenik::Ccis);
    list.column("Text položky", Ccenik::Cnar);
    list.column("JM", Ccenik::Cjme);
    list.column("Cena", Ccenik::Ccen);
    list.column("dph", Ccenik::Csaz);
    // An account of 0 stands for none and is shown blank; the others are filled with zeros from
    // the left to the width of cfpic.
    list.column("Účet", Ccenik::Cucet, books.station.cfpic)
        .zeroFilled()
        .blankZero()
        .onDoubleClick([&books](Ccenik& item) { masterdata::pickAccount(books, item.cucet); })
        .onLeave([&books](Ccenik& item) {
            // A number without an account opens the picker, and 0 passes unasked. The double click
            // opens the picker whatever the cell holds.
            if (item.cucet != 0 && !masterdata::findAccount(books, item.cucet))
                masterdata::pickAccount(books, item.cucet);
        });
    list.column("Stř.", Ccenik::Cstr);
    list.column("Zál.", Ccenik::Czaloha);
    list.onPrint([&] { tiskw(books, "r0cenikw", Dataset::of(items.rows())); });
    list.run();
}

void showIssuedInvoiceTypes(Books& books)
{
    const auto types = books.nast_vf.all().orderBy(NastVf::Cis);
    CodeList list(books, "Typy vystavovanách faktur", types);
    list.column("Číslo", NastVf::Cis);
    list.column("Název typu faktur", NastVf::Nazev);
    list.column("D.FA", NastVf::Drufa);
    list.column("D.DD", NastVf::Dddfa);
    list.column("Násl.číslo", NastVf::Ncislo);
    // The detail form stores its changes itself, so nothing is left to store here after it closes.
    list.onEdit([&](NastVf& type) { pnastvfp(books, type); });
    list.onPrint([&] { tiskw(books, "r0nast_vf", Dataset::of(types.rows())); });
    list.run();
}

} // namespace obrix::issuing

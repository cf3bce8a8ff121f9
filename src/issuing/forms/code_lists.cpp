#include "issuing/forms/code_lists.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/rules/code_lists.h"
#include "issuing/rules/goods_invoice.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"

namespace obrix::issuing {

using namespace ui;

namespace {

Choices choicesOf(const std::vector<std::pair<QString, QString>>& entries)
{
    Choices choices;
    for (const auto& [text, value] : entries)
        choices.push_back({text, value});
    return choices;
}

Choices choicesOf(const std::vector<std::pair<QString, int>>& entries)
{
    Choices choices;
    for (const auto& [text, value] : entries)
        choices.push_back({text, value});
    return choices;
}

/// The detail form of an issued-invoice type; every change is stored at once.
void pnastvfp(Books& books, NastVf& type)
{
    if (type.typd == 0)
        type = books.nast_vf.edit(type, [](NastVf& stored) { stored.typd = Invoice; });
    Form form(books, "Typ vystavovaných faktur");
    form.writeThrough(books.nast_vf, type);
    form.row("Číslo:", shown(type.cis));
    form.row("Označení:", text(type.nazev));
    form.row("Doklad:", list(type.typd, {{"Faktura", 1}, {"Vrubopis", 2}, {"Dobropis", 3}}));
    form.row("Druh faktury:", list(type.drufa, choicesOf(customerInvoiceTypes(books))));
    form.row("Druh daňového dokladu:", list(type.dddfa, choicesOf(saleTaxKinds(books))));
    form.row("Bankovní účet:", list(type.bank_ucet, choicesOf(bankAccounts(books))));
    form.row(check(type.vl_rada, "Číslovat vlastní řadou - následující číslo:").tabStop(),
             number(type.ncislo).named("Násl.číslo").enabledIf([&type] { return type.vl_rada; }));
    form.row("Středisko:", number(type.str));
    form.row("Text do paty dokladu:", memo(type.pata).lines(4).wide());
    form.row("Označení souboru sestavy (FAKTURAxx):", text(type.fa_frx).upper());
    form.row(check(type.rezim_pdp, "Režim přenesení daňové povinnosti").tabStop());
    form.buttons(button("Patička-anglicky", [&] { edit_tx(books, type.pata_aj, "Patička-anglicky"); })
                     .tip("Oprava anglické verze patičky"),
                 button("Patička-německy", [&] { edit_tx(books, type.pata_nj, "Patička-německy"); })
                     .tip("Oprava německé verze patičky"),
                 closeButton());
    form.translated();
    form.run();
}

} // namespace

void edit_tx(Books& books, QString& text, const QString& title)
{
    QString edited = text;
    Form form(books, title);
    form.row(memo(edited).lines(8).wide());
    form.buttons(okButton(), cancelButton());
    if (form.run())
        text = edited;
}

void showPriceList(Books& books)
{
    numberPriceList(books);
    const auto items = books.ccenik.all().orderBy(Ccenik::Ccis);
    CodeList list(books, "Oprava ceníku položek", items);
    list.column("Číslo", Ccenik::Ccis);
    list.column("Text položky", Ccenik::Cnar);
    list.column("JM", Ccenik::Cjme);
    list.column("Cena", Ccenik::Ccen);
    list.column("dph", Ccenik::Csaz);
    list.column("Účet", Ccenik::Cucet, books.station.cfpic)
        .zeroFilled()
        .onDoubleClick([&books](Ccenik& item) { masterdata::pickAccount(books, item.cucet); })
        .onLeave([&books](Ccenik& item) {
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
    list.onEdit([&](NastVf& type) { pnastvfp(books, type); });
    list.onPrint([&] { tiskw(books, "r0nast_vf", Dataset::of(types.rows())); });
    list.run();
}

} // namespace obrix::issuing

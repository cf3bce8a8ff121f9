/*
 * Takes the text of a register page, pasted or typed into the form, and prints the proceedings in
 * it matched with the debtors. Both buttons work on one shared text: one fills it from the
 * clipboard first, the other processes it as it stands.
 */
#include "debtors/forms/insolvency_check.h"

#include "debtors/rules/insolvency_check.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"

#include <QClipboard>
#include <QGuiApplication>

namespace obrix::debtors {

using namespace ui;

void showInsolvencyCheck(Books& books)
{
    QString lctext;
    const auto zpracovat = [&] {
        const auto found = parseRegisterPage(lctext);
        oznam(books, QString("Načteno: %1 vět.").arg(found.size()));
        const auto rows = matchDebtors(books, found);
        // Only the message depends on this count; all rows are printed, even when none matched.
        const auto matches = std::ranges::count_if(rows, &ListedProceeding::matched);
        oznam(books, matches == 0 ? QString("Nic nenalezeno.") : QString("Nalezeno: %1 shodných IČ.").arg(matches));
        tiskw(books, "r_insolv1", insolvencyRows(rows));
    };
    const auto nacist = [&] {
        // The text is replaced before the question, so after a refusal it is still there for the
        // \"Zpracovat\" button.
        lctext = QGuiApplication::clipboard()->text();
        if (jistota(books, "Zpracovat soubor ?", true))
            zpracovat();
    };

    Form form(books, "Inslovenční rejstřík");
    form.row(label("Přeneste text z vebové stránky sem:"));
    form.row(memo(lctext, 14).named("Text").wide());
    form.row(label("Návod:", TextStyle::Bold));
    form.row(label("1. Na insolvenčním rejstříku zadejte výběr."));
    form.row(label("2. Označte celou vybranou stránku v Exploreru - např. Ctrl+A"));
    form.row(label("3. Načtěte všechny položky do schránky - např. Ctrl+C"));
    form.row(label("4. Klikněte na tlačítko \"Načíst\" na této stránce a potvrďte zpracování"));
    form.buttons(button("Načíst", nacist), button("Zpracovat", zpracovat), gap(), closeButton("Konec"));
    form.run();
}

} // namespace obrix::debtors

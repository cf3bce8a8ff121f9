#include "masterdata/forms/currency_list.h"

#include "framework/ui/code_list.h"
#include "framework/ui/printing.h"
#include "masterdata/rules/currency.h"

namespace obrix::masterdata {

using namespace ui;

void showCurrencies(Books& books)
{
    CodeList list(books, "Oprava číselníku měn", books.meny);
    list.columns({{"Měna", Meny::Mena, "!!!"}, {"Název země", Meny::Zeme}});
    // A count left at 0 by a new currency counts as one unit, but none is typed: it would say nothing.
    list.column("Množství", Meny::Mnozst).onChange([](Meny& currency) { checkUnits(currency.mnozst); });
    list.column("Kurs", Meny::Kurs).onChange([](Meny& currency) { checkRate(currency.kurs); });
    list.onPrint([&] { tiskw(books, "r0meny", Dataset::of(books.meny.all().orderBy(Meny::Mena).rows())); });
    list.run();
}

} // namespace obrix::masterdata

#include "masterdata/forms/currency_list.h"

#include "framework/ui/code_list.h"
#include "framework/ui/printing.h"

namespace obrix::masterdata {

using namespace ui;

void showCurrencies(Books& books)
{
    CodeList list(books, "Oprava číselníku měn", books.meny);
    list.columns(
        {{"Měna", Meny::Mena, "!!!"}, {"Název země", Meny::Zeme}, {"Množství", Meny::Mnozst}, {"Kurs", Meny::Kurs}});
    list.onPrint([&] { tiskw(books, "r0meny", Dataset::of(books.meny.all().orderBy(Meny::Mena).rows())); });
    list.run();
}

} // namespace obrix::masterdata

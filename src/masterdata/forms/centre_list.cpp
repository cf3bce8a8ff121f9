/*
 * Shows the cost centres for editing in a CodeList; the print hook asks for centres(books) at each
 * printing, so it prints the rows of that moment.
 */
#include "masterdata/forms/centre_list.h"

#include "framework/ui/code_list.h"
#include "framework/ui/printing.h"
#include "masterdata/rules/centres.h"

namespace obrix::masterdata {

using namespace ui;

void showCentres(Books& books)
{
    CodeList list(books, "Oprava číselníku středisek", books.str);
    list.columns({{"Stř.", Str::Scis}, {"Název střediska", Str::Snaz}});
    list.onPrint([&] { tiskw(books, "r0stredw", Dataset::of(centres(books).rows())); });
    list.run();
}

} // namespace obrix::masterdata

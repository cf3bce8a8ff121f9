#include "invoices/rules/register_view.h"

#include "posting/rules/book.h"

namespace obrix::invoices {

Where<Faktury> invoicesOfSide(const QString& side)
{
    return posting::bookOfSide(side) == posting::Book::Suppliers ? Faktury::Smefa == "D" : Faktury::Smefa != "D";
}

QString sideText(const QString& side)
{
    return posting::bookOfSide(side) == posting::Book::Suppliers ? "Dodavatelské faktury" : "Odběratelské faktury";
}

} // namespace obrix::invoices

#include "invoices/rules/register_view.h"

#include "posting/rules/book.h"

#include <map>

namespace obrix::invoices {

Where<Faktury> invoicesOfSide(const QString& side)
{
    return posting::bookOfSide(side) == posting::Book::Suppliers ? Faktury::Smefa == "D" : Faktury::Smefa != "D";
}

QString sideText(const QString& side)
{
    return posting::bookOfSide(side) == posting::Book::Suppliers ? "Dodavatelské faktury" : "Odběratelské faktury";
}

Dataset registerPrintRows(Books& books, std::vector<Faktury> invoices)
{
    std::ranges::stable_sort(invoices, {},
                             [](const Faktury& invoice) { return std::pair(invoice.smefa, invoice.recno); });
    std::map<QString, QString> typeNames;
    for (const Drufakt& type : books.drufakt.rows())
        typeNames.try_emplace(type.drufa, type.nazfa);
    return Dataset::of(std::move(invoices), {{"recn", [](const Faktury& invoice) { return invoice.recno; }},
                                             {"nazfa", [typeNames](const Faktury& invoice) {
                                                  const auto found = typeNames.find(invoice.drufa);
                                                  return found == typeNames.end() ? QString() : found->second;
                                              }}});
}

} // namespace obrix::invoices

#include "invoices/rules/invoice_types.h"

#include "posting/rules/closing.h"

namespace obrix::invoices {

using namespace posting;

bool hasPeriodsPerType(const Dod& company, Book book)
{
    return book == Book::Suppliers ? company.dobdjd : company.dobdjo;
}

Query<Drufakt> typesOf(Books& books, Book book)
{
    return books.drufakt.where(Drufakt::Smefa == letterOf(book));
}

Period alignTypePeriods(Books& books, Book book)
{
    return books.transaction([&] {
        const Dod company = books.dod.row();
        const Period open = openPeriodOf(book)(company);
        typesOf(books, book)
            .where(hasPeriodsPerType(company, book) ? Drufakt::Obdjf == Period() : Drufakt::Obdjf != open)
            .edit([&](Drufakt& type) { type.obdjf = open; });
        return typesOf(books, book).max(Drufakt::Obdjf).value_or(open);
    });
}

void followTypePeriods(Books& books, Book book)
{
    books.transaction([&] {
        alignTypePeriods(books, book);
        const auto earliest = typesOf(books, book).min(Drufakt::Obdjf);
        if (earliest && *earliest != openPeriodOf(book)(books.dod.row()))
            setOpenPeriod(books, book, *earliest);
    });
}

} // namespace obrix::invoices

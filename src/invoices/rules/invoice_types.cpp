/*
 * Keeps the open periods of a book's invoice types in step with the company's and checks the
 * accounts on a type's card. Periods flow both ways: the company's fills the types, then the
 * earliest of the types becomes the company's.
 */
#include "invoices/rules/invoice_types.h"

#include "masterdata/rules/accounts.h"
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

void checkTypeChange(Books& books, const Drufakt& stored, const Drufakt& changed)
{
    const auto accounts = [](const Drufakt& type) {
        return QList{type.uctfa, type.ud1fa,  type.ud2fa,  type.ud1fap, type.ud2fap,
                     type.prefa, type.pre1fa, type.zby1fa, type.pre2fa, type.zby2fa};
    };
    masterdata::refuseNewUnknownAccounts(books, accounts(stored), accounts(changed));
}

Period alignTypePeriods(Books& books, Book book)
{
    return books.transaction([&] {
        const Dod company = books.dod.row();
        const Period open = openPeriodOf(book)(company);
        // With the book open at May and types at blank, April and July, periods per type give May,
        // April and July, and July is returned; otherwise all three become May.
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
        // Taken after the alignment, so that no type's blank period enters the minimum.
        const auto earliest = typesOf(books, book).min(Drufakt::Obdjf);
        if (earliest && *earliest != openPeriodOf(book)(books.dod.row()))
            setOpenPeriod(books, book, *earliest);
    });
}

} // namespace obrix::invoices

/*
 * Ties each sub-ledger to its letter, its journal lines and its period columns in the company
 * record. The lookups index by the numeric value of Book, so their entries have to keep the order
 * Cash, Bank, Suppliers, Customers.
 */
#include "posting/rules/book.h"

namespace obrix::posting {

QString letterOf(Book book)
{
    return QChar(u"PBDO"[static_cast<int>(book)]);
}

Book bookOfSide(const QString& side)
{
    return side == "D" ? Book::Suppliers : Book::Customers;
}

Where<Hlaknif> linesOf(Book book)
{
    if (book == Book::Cash || book == Book::Bank)
        return startsWith(Hlaknif::Dtyp, letterOf(book));
    // For Suppliers this is "FD". A "UC" line names the invoice in its counter half, so Styp
    // decides its book.
    const QString type = "F" + letterOf(book);
    return Hlaknif::Dtyp == type || (Hlaknif::Dtyp == "UC" && Hlaknif::Styp == type);
}

Column<Dod, Period> openPeriodOf(Book book)
{
    constexpr Column<Dod, Period> columns[] = {Dod::Dobdp, Dod::Dobdb, Dod::Dobdd, Dod::Dobdo};
    return columns[static_cast<int>(book)];
}

BookPeriods bookPeriodsOf(const Dod& company, Book book)
{
    return book == Book::Cash ? company.cashPeriods() : company.bankPeriods();
}

Column<Dod, Period> lockedPeriodOf(Book book)
{
    constexpr Column<Dod, Period> columns[] = {Dod::Dobdzp, Dod::Dobdzb, Dod::Dobdzd, Dod::Dobdzo};
    return columns[static_cast<int>(book)];
}

Period lowestPeriod(const Dod& company)
{
    return std::min({company.dobdp, company.dobdb, company.dobdd, company.dobdo});
}

} // namespace obrix::posting

#include "invoices/rules/register_view.h"

#include "framework/store/sql.h"
#include "framework/values/text.h"
#include "posting/rules/book.h"

namespace obrix::invoices {
namespace {

/// The side marks of the stored invoices besides "D": "O" where the books keep to the two sides, and
/// whatever else a file or another program has left there, each found through the index by side in a single step. No
/// value when a mark is stored otherwise than a condition would put it (with trailing blanks, say), and so could not
/// be named.
std::optional<std::vector<QString>> otherSides(Books& books)
{
    const auto all = books.faktury.where(Where<Faktury>());
    // Nearly every register holds "D" and "O" alone: one look at the index on either side of them tells so, where the
    // walk below takes a step for each mark and one more.
    bool others = false;
    Sql("SELECT 1 FROM invoices WHERE SMEFA < ? OR (SMEFA > ? AND SMEFA < ?) OR SMEFA > ? LIMIT 1")
        .with("invoices", all)
        .bind(QString("D"))
        .bind(QString("D"))
        .bind(QString("O"))
        .bind(QString("O"))
        .forEach([&](const SqlRow&) { others = true; });
    if (!others)
        return std::vector<QString>{"O"};
    std::vector<QString> sides;
    std::optional<QString> last;
    for (bool found = true; found;) {
        found = false;
        Sql next = last ? Sql("SELECT SMEFA, hex(SMEFA), typeof(SMEFA) FROM invoices WHERE SMEFA > ? ORDER BY SMEFA "
                              "LIMIT 1")
                        : Sql("SELECT SMEFA, hex(SMEFA), typeof(SMEFA) FROM invoices ORDER BY SMEFA LIMIT 1");
        if (last)
            next.bind(*last);
        bool named = true;
        next.with("invoices", all).forEach([&](const SqlRow& row) {
            last = row.text(0);
            found = true;
            named = row.text(2) == "text" && rtrim(*last) == *last &&
                    QString::fromLatin1(last->toUtf8().toHex()).compare(row.text(1), Qt::CaseInsensitive) == 0;
        });
        if (!named)
            return std::nullopt;
        if (found && *last != "D")
            sides.push_back(*last);
    }
    return sides;
}

} // namespace

Where<Faktury> invoicesOfSide(Books& books, const QString& side)
{
    if (posting::bookOfSide(side) == posting::Book::Suppliers)
        return Faktury::Smefa == "D";
    auto others = otherSides(books);
    if (!others)
        return Faktury::Smefa != "D";
    // An issued invoice that another station stores while the list is open shows when it is read again.
    if (std::ranges::find(*others, "O") == others->end())
        others->push_back("O");
    return oneOf(Faktury::Smefa, *others);
}

QString sideText(const QString& side)
{
    return posting::bookOfSide(side) == posting::Book::Suppliers ? "Dodavatelské faktury" : "Odběratelské faktury";
}

} // namespace obrix::invoices

/*
 * Turns the conditions of a cash book print into the rows that meet them and a line of words that
 * describes them. One builder collects both, so a condition and its words stay together. The
 * database applies all conditions but the text search, which runs on the rows read; what remains
 * is then ordered by desk.
 */
#include "cash/rules/book_conditions.h"

#include "cash/rules/book_order.h"

namespace obrix::cash {

namespace {

using Builder = posting::ConditionBuilder<Pokladna>;

template <class T>
Where<Pokladna> within(Column<Pokladna, T> column, const Bounds<T>& bounds)
{
    return between(column, bounds.from, bounds.last());
}

// With exactly one direction chosen, the amounts are tested on that side alone. Without amounts, a
// nonzero value on that side is enough: receipts alone give `caspop` != 0 and "PŘÍJMY". With both
// directions or neither, a row meets the bounds by either column.
void addAmount(Builder& builder, const BookConditions& conditions)
{
    const auto& amounts = conditions.amounts;
    if (conditions.byDirection && conditions.receipts != conditions.expenses) {
        const auto side = conditions.receipts ? Pokladna::Caspop : Pokladna::Caspov;
        builder.add(side, conditions.receipts ? "PŘÍJEM" : "VÝDEJ", amounts);
        if (!amounts.on)
            builder.add(side != 0, conditions.receipts ? "PŘÍJMY" : "VÝDAJE");
    } else if (amounts.on) {
        builder.add(within(Pokladna::Caspop, amounts) || within(Pokladna::Caspov, amounts),
                    posting::inWords("ČÁSTKA", amounts));
    }
}

} // namespace

BookConditions BookConditions::initial(Books& books)
{
    // Both ends are the open period, so switching the periods on without a change selects that one
    // month.
    const Period open = books.dod.row().dobdp;
    return {.periods = {.from = open, .to = open}, .dates = {.from = QDate(1999, 1, 1), .to = books.station.datum}};
}

SelectedDocuments selectDocuments(Books& books, const BookConditions& conditions)
{
    Builder builder;
    builder.add(Pokladna::Obdpo, "OBDOBĺ", conditions.periods);
    if (conditions.byDesk && !conditions.desk.isEmpty())
        builder.add(Pokladna::Oznpo == conditions.desk, "POKL=" + conditions.desk);
    builder.add(Pokladna::Cvupo, "ŘÁDEK", conditions.rows);
    addAmount(builder, conditions);
    builder.add(Pokladna::Datpo, "DATUM", conditions.dates);
    builder.add(Pokladna::Cfmpo, "PART", conditions.partners);
    if (conditions.bySymbol)
        builder.add(Pokladna::Cispo == conditions.symbol, "VARS=" + QString::number(conditions.symbol));

    auto rows = books.pokladna.where(builder.podm).rows();
    // The searched text is put together from two columns, so it is tested here and not in the
    // query. Spaces around the typed text are dropped, and a text of spaces alone restricts
    // nothing.
    if (const QString text = conditions.text.trimmed(); conditions.byText && !text.isEmpty()) {
        builder.words.push_back("TEXT-" + text);
        std::erase_if(rows,
                      [&](const Pokladna& row) { return !searchedText(row).contains(text, Qt::CaseInsensitive); });
    }
    // Comes after the text search, which can remove the last rows that the query found.
    if (rows.empty())
        throw Refusal("Žádný doklad neodpovídá Vaší podmínce.");
    return {inDeskOrder(books, std::move(rows)), builder.words.join(" & ")};
}

} // namespace obrix::cash

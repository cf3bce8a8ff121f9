#include "cash/rules/book_conditions.h"

#include "cash/rules/book_order.h"

namespace obrix::cash {

namespace {

template <class T>
Where<Pokladna> within(Column<Pokladna, T> column, const Bounds<T>& bounds)
{
    return between(column, bounds.from, std::max(bounds.from, bounds.to));
}

template <class T>
QString inWords(const QString& name, const Bounds<T>& bounds)
{
    const auto text = [](const T& bound) {
        if constexpr (std::same_as<T, Decimal>)
            return bound.toString(2);
        else
            return Value(bound).toString();
    };
    return bounds.from < bounds.to ? text(bounds.from) + "<=" + name + "<=" + text(bounds.to)
                                   : name + '=' + text(bounds.from);
}

/// Gathers the conditions for the store and in words.
struct Builder {
    /// Adds one condition.
    void podmpp(const Where<Pokladna>& test, const QString& text)
    {
        podm = podm && test;
        words.push_back(text);
    }

    template <class T>
    void add(Column<Pokladna, T> column, const QString& name, const Bounds<T>& bounds)
    {
        if (bounds.on)
            podmpp(within(column, bounds), inWords(name, bounds));
    }

    void addAmount(const BookConditions& conditions)
    {
        const auto& amounts = conditions.amounts;
        if (conditions.byDirection && conditions.receipts != conditions.expenses) {
            const auto side = conditions.receipts ? Pokladna::Caspop : Pokladna::Caspov;
            add(side, conditions.receipts ? "PŘÍJEM" : "VÝDEJ", amounts);
            if (!amounts.on)
                podmpp(side != 0, conditions.receipts ? "PŘÍJMY" : "VÝDAJE");
        } else if (amounts.on) {
            podmpp(within(Pokladna::Caspop, amounts) || within(Pokladna::Caspov, amounts), inWords("ČÁSTKA", amounts));
        }
    }

    Where<Pokladna> podm;
    QStringList words;
};

} // namespace

BookConditions BookConditions::initial(Books& books)
{
    const Period open = books.dod.row().dobdp;
    return {.periods = {open, open}, .dates = {QDate(1999, 1, 1), books.station.datum}};
}

SelectedDocuments selectDocuments(Books& books, const BookConditions& conditions)
{
    Builder builder;
    builder.add(Pokladna::Obdpo, "OBDOBĺ", conditions.periods);
    if (conditions.byDesk && !conditions.desk.isEmpty())
        builder.podmpp(Pokladna::Oznpo == conditions.desk, "POKL=" + conditions.desk);
    builder.add(Pokladna::Cvupo, "ŘÁDEK", conditions.rows);
    builder.addAmount(conditions);
    builder.add(Pokladna::Datpo, "DATUM", conditions.dates);
    builder.add(Pokladna::Cfmpo, "PART", conditions.partners);
    if (conditions.bySymbol)
        builder.podmpp(Pokladna::Cispo == conditions.symbol, "VARS=" + QString::number(conditions.symbol));

    auto rows = books.pokladna.where(builder.podm).rows();
    if (const QString text = conditions.text.trimmed(); conditions.byText && !text.isEmpty()) {
        builder.words.push_back("TEXT-" + text);
        std::erase_if(rows,
                      [&](const Pokladna& row) { return !searchedText(row).contains(text, Qt::CaseInsensitive); });
    }
    if (rows.empty())
        throw Refusal("Žádný doklad neodpovídá Vaší podmínce.");
    return {inDeskOrder(books, std::move(rows)), builder.words.join(" & ")};
}

} // namespace obrix::cash

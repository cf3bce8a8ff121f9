#pragma once

#include "framework/values/dataset.h"
#include "posting/rules/condition_bounds.h"

// What the lists of invoices share: the ticked lists of types and accounts, and rows that bring every field of the
// invoice along.
namespace obrix::posting {

/// The width of the boxes in which a list of types or accounts is typed.
inline constexpr int listBoxWidth = 40;

/// A condition on a text that counts while its box is ticked, unless the text is blank.
struct Wanted {
    bool on = false;
    QString text;

    QString value() const { return on ? text.trimmed().toUpper() : QString(); }
    /// Whether a code occurs anywhere in the text, so that any separator will do; true while the condition is off.
    bool lists(const QString& code) const
    {
        const QString listed = value();
        return listed.isEmpty() || listed.contains(code);
    }
    /// Whether an invoice type occurs in the list as its two stored characters, so that the list "OF" does not list
    /// the type "O". The list is its box filled up with blanks, so a type of one letter is found where a blank follows.
    bool listsType(const QString& drufa) const
    {
        return value().isEmpty() || text.toUpper().leftJustified(listBoxWidth).contains(drufa.leftJustified(2));
    }
    /// The same for an account, written as digits.
    bool listsAccount(qint64 account) const { return lists(QString::number(account)); }
};

/// Every field of the invoice `row.invoice`, followed by those that the list adds.
template <class Row>
Dataset withInvoice(std::vector<Row> rows, std::vector<Derived<Row>> added)
{
    const Structure& structure = Faktury::structure();
    std::vector<Derived<Row>> columns;
    for (int field = 0; field < int(structure.fields().size()); ++field) {
        Derived<Row> column("", [field, &structure](const Row& row) { return structure.get(&row.invoice, field); });
        column.field = structure.fields()[field];
        columns.push_back(std::move(column));
    }
    columns.insert(columns.end(), added.begin(), added.end());
    return Dataset::of(std::move(rows), std::move(columns));
}

} // namespace obrix::posting

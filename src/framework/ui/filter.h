#pragma once

#include "framework/ui/grid/filter_state.h"

namespace obrix::ui {

/// One field that a filter offers: `{"Období", Hlaknif::Obdobi, "9999/99", dod.dobd}`. `source` and `picture` are as
/// for a GridColumn, and a logical source gives "ano" and "ne". `from` and `to` are the values offered first.
template <class Row>
struct FilterField {
    template <class Source>
    FilterField(const QString& caption, Source source, const QString& picture = {}, const Value& from = {},
                const Value& to = {})
        : definition{caption, RowField::of<Row>(source), picture, from, to.isNull() ? from : to}
    {}

    FilterDefinition definition;
};

/// `filtr`: a condition of up to three comparisons that the user puts together. It is a predicate of rows, which all
/// pass until the dialog was confirmed. Copies mean the same filter. See also Grid::askFilter.
template <class Row>
class Filter {
public:
    Filter(std::initializer_list<FilterField<Row>> fields = {})
    {
        for (const auto& field : fields)
            anapln(field);
    }

    /// Offers one more field.
    void anapln(const FilterField<Row>& field) const { state_->definitions.push_back(field.definition); }

    /// Shows the dialog with the choices last made. False, and the condition stays, when it is cancelled.
    bool ask(Context context) const { return state_->ask(context); }
    /// Lets every row pass again. The dialog keeps its choices.
    void clear() const { state_->predicate = {}; }

    bool operator()(const Row& row) const { return state_->predicate.test(&row); }
    /// The rows of a query that pass.
    std::vector<Row> rows(const Query<Row>& query) const
    {
        std::vector<Row> rows;
        query.where(Where<Row>(condition().value_or(Condition()))).forEach([&](const Row& row) {
            if ((*this)(row))
                rows.push_back(row);
        });
        return rows;
    }
    /// The same test for the store; no value when it looks at a text or at something computed.
    std::optional<Condition> condition() const { return state_->predicate.condition; }

    /// The readable text: "Období=2012/03 A ZÁROVEŇ Popis obsahuje nájem", or "Vše".
    QString podmp() const { return state_->predicate.podmp; }
    /// The condition as a formula. It is only ever shown.
    QString podm() const { return state_->predicate.podm; }

private:
    std::shared_ptr<FilterState> state_ = std::make_shared<FilterState>();
};

} // namespace obrix::ui

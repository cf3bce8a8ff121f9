#pragma once

#include "framework/values/structure.h"

#include <functional>
#include <memory>

namespace obrix::inline values {

/// A field of a Dataset that is taken or computed from each row: `{"ucet", &Line::account}`, `{"saldo", lambda}`.
template <class Row>
struct Derived {
    template <class Getter>
    Derived(const QString& name, Getter getter)
        : field(Field::of<std::remove_cvref_t<std::invoke_result_t<Getter, const Row&>>>(name)), get(getter)
    {}

    Field field;
    std::function<Value(const Row&)> get;
};

/// Rows whose fields are found by name: what a report prints and an export writes. Read-only and cheap to copy.
class Dataset {
public:
    using Cell = std::function<Value(int row, int field)>;

    Dataset() = default;
    Dataset(Fields fields, int size, Cell cell);
    Dataset(Fields fields, std::vector<std::vector<Value>> rows);

    /// Declared rows bring all their fields; a derived field adds to them, or replaces the one of its name.
    template <class Row>
    static Dataset of(std::vector<Row> rows, std::vector<Derived<std::type_identity_t<Row>>> derived = {});

    const Fields& fields() const { return fields_; }
    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    Value at(int row, int field) const { return (*cell_)(row, field); }
    /// Throws Error for an unknown name.
    Value at(int row, QStringView name) const;

private:
    Dataset(Fields declared, const Fields& derived, int size, Cell cell);

    Fields fields_;
    int size_ = 0;
    std::shared_ptr<const Cell> cell_;
};

template <class Row>
Dataset Dataset::of(std::vector<Row> rows, std::vector<Derived<std::type_identity_t<Row>>> derived)
{
    Fields declared, added;
    if constexpr (DeclaredRow<Row>)
        declared = Row::structure().fields();
    for (const auto& each : derived)
        added.push_back(each.field);

    const int size = static_cast<int>(rows.size());
    const int firstDerived = static_cast<int>(declared.size());
    return {std::move(declared), added, size,
            [rows = std::move(rows), derived = std::move(derived), firstDerived](int row, int field) {
                if constexpr (DeclaredRow<Row>)
                    if (field < firstDerived)
                        return Row::structure().get(&rows[row], field);
                return derived[field - firstDerived].get(rows[row]);
            }};
}

} // namespace obrix::inline values

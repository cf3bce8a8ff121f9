#pragma once

#include "framework/store/engine/schema.h"

namespace obrix::inline store::engine {

/// Joins the members of a row struct to the stored fields of the same names.
class RowBinding {
public:
    RowBinding(const Structure& structure, const Fields& stored);

    /// The columns that read() expects.
    const std::string& columns() const { return columns_; }
    /// Members that the table lacks are left as they are.
    void read(const Statement& statement, void* row) const;

    /// These leave in `row` what was stored.
    RecordNumber insert(const Place& place, void* row);
    /// Inserts `count` rows through one statement.
    void insertAll(const Place& place, std::size_t count, const std::function<void*(std::size_t)>& rowAt);
    /// False when there is no row of that number.
    bool update(const Place& place, const void* old, void* row) const;
    bool differs(const void* old, const void* row) const;
    void blankUnstored(void* row) const;

private:
    struct Slot {
        int index;
        Structure::Member member;
        Field field;
        /// The member has the field's type, so the two meet without a Value in between.
        bool direct;
        /// Scaled numbers from minus the first to the second fit the field.
        qint64 surelyFitsNegative, surelyFits;
        /// The field's name as SQL has it.
        std::string column;
    };

    bool readDirectly(const Slot& slot, sqlite3_value* cell, void* row) const;
    bool bindDirectly(const Slot& slot, Statement& statement, void* row) const;
    void bind(const Slot& slot, Statement& statement, void* row) const;
    bool bindsAsBefore(const Slot& slot, Statement& statement, const void* before, void* row) const;

    const Structure& structure_;
    std::vector<Slot> slots_;
    std::vector<int> unstored_;
    Fields fields_;
    std::string columns_;
    std::string insertSchema_, insertSql_;
    /// The UTF-8 text last bound for each slot, kept until the slot is bound again: a batch leaves a repeated text
    /// bound where it is.
    mutable std::vector<QByteArray> texts_;
};

} // namespace obrix::inline store::engine

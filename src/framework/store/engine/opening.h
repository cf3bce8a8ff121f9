#pragma once

#include "framework/store/engine/stored_table.h"
#include "framework/values/errors.h"

namespace obrix::inline store {

/// What the copies of an AnyTable share.
struct AnyTable::Opening {
    engine::Session& session;
    const std::function<void(const QString&)>& openingFailed;
    QStringList folders;
    QString name;
    Access access;
    engine::StoredTable* table = nullptr;
    Lock hold;
    /// Within appendInBatches(), whose end builds the indexes.
    bool appendsInBatches = false;

    /// The table in the first folder that has it, or null.
    engine::StoredTable* find() const;
    engine::StoredTable& opened();
    /// Runs `change` in the running transaction, or in one of its own.
    void write(const std::function<void(const engine::Place&)>& change);
    /// A write that changes record numbers, which no other station may then be holding.
    void renumber(Refusal (*refusal)(const QString&), const std::function<void(const engine::Place&)>& change);
    void checkRecord(RecordNumber recno) const;
    [[noreturn]] void missingRecord(RecordNumber recno) const;

private:
    void open();
};

} // namespace obrix::inline store

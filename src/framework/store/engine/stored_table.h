#pragma once

#include "framework/store/engine/dbf_table.h"
#include "framework/store/engine/row_binding.h"
#include "framework/store/engine/session.h"
#include "framework/store/engine/table_locks.h"

#include <list>

namespace obrix::inline store::engine {

/// One table name in one folder, shared by all of a station's openings: where its rows lie, its fields and its locks.
/// No other station can change the fields while it is open here, so they are read once for each opening.
class StoredTable {
public:
    StoredTable(Session& session, Folder& folder, QString name);

    Session& session() { return session_; }
    Folder& folder() { return folder_; }
    const QString& name() const { return name_; }
    TableLocks& locks() { return *locks_; }

    /// Looks afresh, without reading a DBF file.
    bool exists();
    /// Makes the next use read the description again.
    void forget() { readAt_.reset(); }
    bool liesInDbf();
    /// The reference lasts as long as the store, even through a rebuild.
    const Fields& fields();
    /// As the catalogue lists them; none in a DBF file.
    const std::vector<Index>& indexes();
    RowBinding& binding(const Structure& structure);

    qint64 revision();
    void noteChange() { ++revision_; }

    Place readingPlace();
    Place readingPlace(Connection& connection);
    /// These make the folder a part of the running transaction. The first gives a place where the table need not be;
    /// the second takes a DBF file in and marks the table as being written.
    Place joinedPlace();
    Place writingPlace();

private:
    struct Layout {
        QString description;
        Fields fields;
        /// As the catalogue has them, read into `indexes` only when they are asked for: few openings want them.
        QString indexList;
        std::vector<Index> indexes;
        bool indexesRead = false;
        std::map<const Structure*, RowBinding> bindings;
    };
    /// The catalogue's entry as last read, within the moment that it was read in.
    struct Glance {
        std::optional<CatalogueEntry> entry;
        std::uint64_t moment;
    };

    std::optional<CatalogueEntry> entry();
    Layout& layout();
    void readLayout();

    Session& session_;
    Folder& folder_;
    QString name_;
    std::shared_ptr<TableLocks> locks_;
    /// The present one is the last.
    std::list<Layout> layouts_;
    std::optional<DbfTable> dbf_;
    /// The count of rollbacks when the layout was read.
    std::optional<qint64> readAt_;
    qint64 revision_ = 0;
    std::optional<Glance> glance_;
    /// The connection, its count of others' commits and the count of rollbacks when the revision was last asked for.
    std::tuple<const Connection*, qint64, qint64> lastSeen_;
};

} // namespace obrix::inline store::engine

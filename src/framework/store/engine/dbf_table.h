#pragma once

#include "framework/store/engine/schema.h"

namespace obrix::inline store::engine {

/// A table that lies in a data folder as a DBF file. The file is only ever read.
class DbfTable {
public:
    explicit DbfTable(QString path);

    const QString& path() const { return path_; }
    const Fields& fields() const { return fields_; }
    /// Writes it into a database, every row under its number.
    void takeIn(const Place& place) const;
    /// A private copy in that connection's temporary database, so that it can be queried as any table is.
    Place copyIn(Connection& connection) const;

private:
    RecordSource rows() const;

    QString path_;
    /// Changes with the file.
    QString copyName_;
    Fields fields_;
};

} // namespace obrix::inline store::engine

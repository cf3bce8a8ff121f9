#pragma once

#include "framework/store/store.h"

#include <set>

// Rows of an old year's table taken into the new year's table of the same name, field by field by name.
namespace obrix::novyr {

/// Converts old rows to the layout of the new table: fields the old table lacks stay blank, old fields the new one
/// lacks are dropped, a text too long is cut. Throws a Refusal naming table, row and field for a value that its new
/// field cannot hold.
class RowMapping {
public:
    RowMapping(const AnyTable& from, const Fields& to);

    Record map(const Record& old) const;
    /// For a row of the new layout read from the old table by field name: refuses a number or a path that came from a
    /// field laid out otherwise and that its new field cannot hold. Texts are cut when the row is stored.
    void check(const Structure& structure, const void* row, RecordNumber recno) const;

private:
    QString table_;
    Fields to_;
    /// For each new field, its position in the old row, or -1.
    std::vector<int> from_;
    /// For each new field, whether the old one is laid out alike, so that its values fit as they are.
    std::vector<bool> alike_;
};

/// Stops the transfer, nothing written, at an old row's value that its new field cannot hold.
[[noreturn]] void refuseMisfit(const QString& table, const AnyTable::Misfit& misfit);
/// Stops it at the first misfit among the old rows that `selection` picks, for the fields `to`, before any is read.
void refuseMisfits(const AnyTable& old, const Selection& selection, const Fields& to);

/// The rows of `from` (deleted ones aside) in place of all the rows of `to`. Runs within the caller's transaction.
void replaceRows(const AnyTable& from, AnyTable& to);
/// The rows of `from` (deleted ones aside) before the rows of `to`, leaving out each that `to` holds already: by its
/// link code in the field `link` where it has one, else by all its values. The rows of the link codes `leftOut` stay
/// out too. Runs within the caller's transaction.
void addMissingRows(const AnyTable& from, AnyTable& to, QStringView link, const std::set<QString>& leftOut = {});

} // namespace obrix::novyr

#pragma once

#include "framework/store/any_table.h"

#include <map>

namespace obrix::inline data {

struct Station;

/// Logical locks keep two postings from writing into the same tables at once; they stop nobody else from reading or
/// editing. Each is a row of `ZQ_LOCK` in the table's folder, or, where there is none, the lock of the whole table.
/// They end with this handle. Handles of one command may overlap.
class [[nodiscard]] LogicalLocks {
public:
    struct Hold;
    /// What one command holds, by folder and table.
    using Register = std::map<std::pair<QString, QString>, std::weak_ptr<Hold>>;

    /// Holds nothing.
    LogicalLocks() = default;
    /// See Zq::z_flock.
    LogicalLocks(Station& station, Register& held, const std::vector<AnyTable>& tables);
    LogicalLocks(LogicalLocks&&) = default;
    LogicalLocks& operator=(LogicalLocks&&) = default;

    /// Frees the locks now. One that another station has taken over meanwhile stays with that station.
    void z_unlock_all() { holds_.clear(); }

private:
    std::vector<std::shared_ptr<Hold>> holds_;
};

} // namespace obrix::inline data

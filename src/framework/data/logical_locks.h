#pragma once

#include "framework/store/any_table.h"
#include "framework/values/errors.h"

#include <map>

namespace obrix::inline data {

struct Station;

/// Logical locks keep two postings from writing into the same tables at once; they stop nobody else from reading or
/// editing. Each is a row of `ZQ_LOCK` in the table's folder, or, where there is none, the lock of the whole table.
/// They are taken in one transaction, and freed in one when this handle ends. Handles of one command may overlap.
/// The refusal of a posting whose lock another station took over meanwhile. Work of many items stops at it: every
/// item after it would be refused the same way.
class LostLock : public Refusal {
public:
    using Refusal::Refusal;
};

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
    LogicalLocks& operator=(LogicalLocks&& other);
    ~LogicalLocks() { z_unlock_all(); }

    /// Keeps the locks of long work from being taken over. Cheap enough for every step of it. Throws a Refusal when
    /// another station has taken one over already.
    void renew();

    /// Frees the locks now. One that another station has taken over meanwhile stays with that station.
    void z_unlock_all();

private:
    void claimRows();

    std::vector<std::shared_ptr<Hold>> holds_;
};

} // namespace obrix::inline data

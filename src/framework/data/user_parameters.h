#pragma once

#include "framework/data/station.h"

#include <array>

namespace obrix::inline data {

/// A user's own settings of a form or tool, kept in a memo field of his row in UZIVATEL. Each setting is a pair of
/// values.
class Parametrs {
public:
    static constexpr int size = 100;
    using Setting = std::pair<Value, Value>;

    /// Every setting false.
    Parametrs();

    /// Write and read the settings under `aParametrs` in the memo named by cApplication of the user logged_user.
    /// They refuse, as a passing notice, a missing field name, user or user row.
    void save_to_mem(Station& station) const;
    void restore_from_memo(Station& station);

    /// The memo field of UZIVATEL that holds the settings, such as "OBRIX".
    QString cApplication;
    /// JM_CISLO of the user.
    int logged_user = 0;
    /// Setting 1 is aparametrs[0].
    std::array<Setting, size> aparametrs;

private:
    /// The user's row and the field's place in it.
    std::pair<Record, int> userRow(Station& station, const char* missingField) const;
};

} // namespace obrix::inline data

#pragma once

#include "framework/store/engine/connection.h"

#include <optional>

namespace obrix::inline store::engine {

/// A new database that has a temporary name until it is complete, and is removed if it never is.
class Draft {
public:
    Draft(QString target, const Settings& settings);
    Draft(const Draft&) = delete;
    ~Draft();

    Connection& connection() { return *connection_; }
    void replaceTarget();
    /// Gives way to a file that another station has made meanwhile. The look and the rename are two steps, so no
    /// other station may be putting a file there at the same time.
    void becomeTargetIfMissing();

private:
    void becomeTarget(const QString& failure);

    QString target_, path_;
    std::optional<Connection> connection_;
};

} // namespace obrix::inline store::engine

#pragma once

#include "support/core/files.h"

#include <vector>

namespace obrix::test {

/// Takes the place of an outside program, such as "lp" or "xdg-email", for as long as it lives, and records its calls.
class StandIn {
public:
    struct Call {
        QStringList arguments;
        QByteArray input;

        /// What follows each occurrence of an option: `after("--attach")`.
        QStringList after(const QString& option) const;
    };

    explicit StandIn(const QString& program, int exitCode = 0);
    ~StandIn();

    std::vector<Call> calls() const;

private:
    TempFolder folder_;
    QByteArray searchPath_;
};

} // namespace obrix::test

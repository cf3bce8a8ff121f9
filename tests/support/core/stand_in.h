#pragma once

#include "support/core/files.h"

#include <vector>

namespace obrix::test {

/// Takes the place of an outside program, such as "lp" or "xdg-email", for as long as it lives, and records its calls.
class StandIn {
public:
    /// The message of a mailto URL, decoded as a mail program reads it.
    struct Mail {
        QString to;
        QStringList cc;
        QStringList subject;
        QStringList body;
        QStringList attach;
    };

    struct Call {
        QStringList arguments;
        QByteArray input;

        /// What follows each occurrence of an option: `after("--attach")`.
        QStringList after(const QString& option) const;
        /// The message of the mailto URL among the arguments.
        Mail mail() const;
    };

    explicit StandIn(const QString& program, int exitCode = 0);
    ~StandIn();

    std::vector<Call> calls() const;

private:
    TempFolder folder_;
    QByteArray searchPath_;
};

} // namespace obrix::test

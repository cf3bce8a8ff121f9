#pragma once

#include <QtGlobal>
#include <functional>

namespace obrix::inline values {

/// How long work tells how far it is. The receiver may throw a Refusal to cancel the work.
class Progress {
public:
    using Receiver = std::function<void(qint64 done, qint64 total)>;

    Progress() = default;
    explicit Progress(Receiver receiver) : receiver_(std::move(receiver)) {}

    void operator()(qint64 done, qint64 total) const
    {
        if (receiver_)
            receiver_(done, total);
    }

private:
    Receiver receiver_;
};

} // namespace obrix::inline values

#pragma once

#include "framework/data/books.h"
#include "posting/rules/payment.h"
#include <QHash>

namespace obrix::posting {

/// Tells to which of some payments a journal line belongs. That goes by the document ID, since keys repeat: every
/// revaluation of a bank account is line 999. Only a bank line without an ID goes by its key.
class PaymentIndex {
public:
    /// Payments get their places in the order of adding, from 0.
    void add(const Payment& payment);
    std::optional<qsizetype> placeOf(const Hlaknif& line) const;

private:
    QHash<QString, qsizetype> byId_, byKey_;
    qsizetype count_ = 0;
};

} // namespace obrix::posting

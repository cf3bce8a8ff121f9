#pragma once

#include "posting/rules/journal_writer.h"

#include <functional>

namespace obrix::posting {

/// What becomes of the difference between a payment and the invoice that it pays.
enum class Treatment {
    /// Both are used up, and the difference is rounding.
    WithinTolerance,
    /// The payment is used up; the invoice stays open, or becomes overpaid.
    KeepInInvoice,
    /// The invoice is settled; the payment keeps the rest.
    KeepInPayment,
    /// Both are used up, and the difference goes to a chosen account.
    PostDifference,
};

/// How much of a payment settles how much of an invoice. The difference dialogs edit it, settle() stores it.
struct Settlement {
    /// The payment's amounts are positive in its own direction; the invoice's are signed as stored.
    /// For a CZK document the currency amounts repeat the CZK ones.
    struct Part {
        bool isForeign = false;
        QString currency = "Kč";
        Decimal rate = 1;
        /// The whole document, in its currency.
        Decimal total;
        Decimal remainder, currencyRemainder;
        /// By how much the remainders fall.
        Decimal used, currencyUsed;
    };

    /// Uses up both remainders and takes the difference for rounding. The payment need not be stored yet.
    static Settlement of(Books& books, const Payment& payment, const Faktury& invoice);
    static Settlement of(const Dod& company, const Payment& payment, const Faktury& invoice);

    Part payment, invoice;
    bool isReceipt = false;
    bool isSupplierInvoice = false;
    Treatment treatment = Treatment::WithinTolerance;
    Allocation differenceTo;

    bool isForeign() const { return payment.isForeign || invoice.isForeign; }
    /// In CZK: what the invoice's part exceeds the payment's by.
    Decimal difference() const;
    bool isWithin(const Decimal& tolerance) const { return difference().abs() <= tolerance; }

    /// Sets the used amounts as the treatment has them, each side at its own rate.
    void treat(Books& books, Treatment chosen);
    /// After an edit of the used amounts: keeps those of a CZK document equal, and sends the difference to the
    /// company's account of exchange gains or of exchange losses.
    void recompute(Books& books);
};

/// Why a difference that the user sends to an account cannot be posted there. Rounding within the tolerance goes to the
/// company's account, and passes unless the company has none.
std::optional<AllocationFault> differenceFault(Books& books, const Settlement& settlement);

/// Refuses a settlement that takes as rounding a difference beyond the company's tolerance of pairing by hand, which
/// the entry forms send to the difference dialogs instead. Reads the tolerance as it is stored now.
void requireManualTolerance(Books& books, const Settlement& settlement);

/// Whether the chart holds an account. Empty: it is looked up. A save of many payments inside one transaction may
/// remember the answers, which no other station can change meanwhile.
using ChartHolds = std::function<bool(int account)>;

/// Why a settlement cannot be posted for want of a setting, in the words of its refusal: the difference as
/// differenceFault() has it, or the interim account of the desk or bank account that carries the payment into the
/// invoice's later period, or an account of its lines that has left the chart, or a centre of its rounding or of the
/// payment's own line that has left the list. The automatic pairings leave such a payment unpaired.
std::optional<QString> settlementFault(Books& books, const Payment& payment, const Faktury& invoice,
                                       const Settlement& settlement, Period period, const ChartHolds& holds = {});
/// The refusal of lines that no posting editor shows before they are written, where one of `accounts` has left the
/// chart since a desk, a bank account, an invoice or a dialog named it. Account 0 stands for no line.
std::optional<QString> missingAccountFault(Books& books, const QList<int>& accounts, const ChartHolds& holds = {});
/// Holds that look each account up in the chart once and remember the answer, for a save of many payments or invoices
/// inside one transaction, where no other station can change the chart.
ChartHolds rememberedChart(Books& books);

/// Pairs a stored payment with an invoice: the row of the pairing log, the journal lines and both remainders, all or
/// nothing. `period` is where the payment is posted; an invoice of a later one is reached through the interim account.
/// Refuses when either remainder is no longer what the settlement was made from, and what the difference dialogs
/// refuse. A tax document that pays an ordinary invoice becomes that invoice's payment.
void settle(Books& books, const Payment& payment, const Faktury& invoice, const Settlement& settlement, Period period,
            const PostingLocks& locks);

/// What a settlement writes: the row of the pairing log, the journal lines, and the payment and the invoice with their
/// remainders lowered.
struct SettlementWrites {
    Plafa logged;
    std::vector<Hlaknif> lines;
    Payment payment;
    Faktury invoice;
};

/// What settle() writes, from the payment and the invoice as they are stored now, refused as settle() refuses it.
/// Writes nothing, so that a caller that settles many payments can write them together.
SettlementWrites settlementWrites(Books& books, const Dod& company, const Payment& payment, const Faktury& invoice,
                                  const Settlement& settlement, Period period, const ChartHolds& holds = {});
/// A bank item's fields as a settlement with `invoice` leaves them.
void settled(Platby& item, const Payment::State& state, const Faktury& invoice);

/// What settles an invoice without a payment: a write-off, a return to the saldo or an exchange difference ("U"), or an
/// offset ("Z"). The amounts are by how much the remainders fall, so a return is negative; a CZK invoice's currency
/// amount is taken from the CZK one.
struct SaldoChange {
    QString kind = "U";
    Decimal amount, currencyAmount;
    /// Posted as they stand; those without an amount are left out.
    PrePosting lines;
    /// The offset's number, and the date that the log and the invoice keep as that of the payment; the working date
    /// when empty.
    int number = 0;
    QDate date;
    /// What the invoice keeps as the desk or account of its last payment: "ZP" for an offset.
    QString code;
    /// Off for a return to the saldo or an exchange difference, which leave the invoice's last payment as it was.
    bool recordsPayment = true;
    /// The day that the pairing log gives the change; the working date when empty.
    QDate entered;
    /// On for an exchange difference, whose row of the pairing log stays in the open period even when the invoice's
    /// own is later.
    bool logsInOpenPeriod = false;
};

/// Settles an invoice by a change of the saldo: the row of the pairing log, the lines and the remainders, all or
/// nothing, in `period` or in the invoice's own, when that is later. Reads the invoice again, and refuses when another
/// station has changed its remainders, its saldo account or its centre meanwhile, and lines on an account that the
/// chart lacks. Gives the invoice as
/// stored.
Faktury settleInvoice(Books& books, const Faktury& invoice, const SaldoChange& change, Period period,
                      const PostingLocks& locks);

/// What settleInvoice() writes: the row of the pairing log, the journal lines and the invoice as it leaves it.
struct SaldoChangeWrites {
    Plafa logged;
    std::vector<Hlaknif> lines;
    Faktury invoice;
};
/// What settleInvoice() writes, from the invoice as it is stored now, refusing lines on an account that the chart
/// lacks. Writes nothing, so that a caller that settles many invoices can write them together.
SaldoChangeWrites saldoChangeWrites(Books& books, const Dod& company, const Faktury& invoice, const SaldoChange& change,
                                    Period period, const ChartHolds& holds = {});

/// A row of the pairing log for the posting period, to be filled in by these two and given its amounts.
Plafa logRow(const Station& station, const QString& kind, Period period);
void describe(Plafa& row, const Payment& payment);
void describe(Plafa& row, const Faktury& invoice);

/// What of a currency invoice's currency remainder goes with `amount` of its CZK one, where only the crowns are stated:
/// all of it with all of them, the same share of a part, yet never all of it with a part, and nothing from nothing.
/// Nothing for a CZK invoice.
Decimal currencyShare(const Faktury& invoice, const Decimal& amount);

/// Lowers an invoice's remainders, and marks it settled when nothing is left in any currency.
void lowerRemainder(Faktury& invoice, const Decimal& amount, const Decimal& currencyAmount);

} // namespace obrix::posting

#pragma once

#include "framework/data/books.h"
#include "payorders/rules/payorders.table.h"
#include "posting/rules/partial_orders.h"

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace obrix::payorders {

/// `PRIKAZYF`: the domestic invoices that a run offers, in the order shown. A register of a busy year offers thousands,
/// so of its invoices only the record numbers are held, and those are read a block at a time, as far as the list is
/// looked at; a row is read when it is looked at, and only the rows that the run has changed are kept, by their place.
/// The place of an invoice, once read, stays its place for the whole run. The unsaved invoices of the entry buffer are
/// few: they are held whole, and follow the register's. Places count from 0.
class Candidates {
public:
    /// How many of the register's invoices are read at a time: a few screens of the list.
    static constexpr int keysPerBlock = 100;

    Candidates() = default;
    /// The open supplier invoices and customer credit notes in CZK that are not ordered in full, ordered by due date
    /// or kept in stored order, and after them those of the entry buffer when the company offers them.
    Candidates(Books& books, const Dod& company);

    /// Reads the whole list.
    qint64 size() const;
    bool empty() const { return readThrough(1) == 0; }
    /// Reads the list as far as that many rows, or to its end, and gives the number of rows read.
    qint64 readThrough(qint64 count) const;
    /// Whether the whole list has been read.
    bool isWhole() const { return registerRead_; }
    /// As the run has changed it, or else as its invoice is stored now.
    Prikazyf row(qint64 place) const;
    /// The same for several places at once; a register invoice that is gone altogether gives a blank row.
    std::vector<Prikazyf> rows(std::span<const qint64> places) const;
    /// Every row, in list order.
    std::vector<Prikazyf> all() const;

    /// Changes a row and keeps the total of the marked ones. When `change` throws, the row stays as it was.
    void edit(qint64 place, const std::function<void(Prikazyf&)>& change);
    /// Grows with every edit().
    qint64 revision() const { return revision_; }

    /// The marked rows in list order, as row() gives them.
    std::vector<Prikazyf> marked() const;
    /// The same, and the record number of each one's register invoice, or 0 for one of the entry buffer: the invoice
    /// that the list showed, which its ID alone need not tell where older invoices have none.
    std::vector<Prikazyf> marked(std::vector<RecordNumber>& invoices) const;
    /// The sum of ZBYFA of the marked rows: counted when the run began and kept by every edit since, and, of a list
    /// that starts marked, by every row read again as its invoice now stands.
    const Decimal& total() const { return total_; }
    /// Counts the total again from the marked rows that marked() has just read.
    void recount(std::span<const Prikazyf> marked);
    /// Reads the invoices of the marked rows again, as a run does once it holds them, and unmarks those whose open
    /// amount is no longer the one that the list holds, or whose payee's account is no longer the one that the list
    /// showed, which then show them as they stand now, and those that are no longer to be ordered at all: ordered,
    /// settled, removed or stored from the entry buffer meanwhile. Gives their variable symbols, in list order.
    std::vector<qint64> takeBackChanged();

    /// How the store reads a block of each kind of candidate, for the test that it seeks them by an index.
    static QString plans(Books& books, bool byDueDate);
    /// How takeBackChanged() reads the marked invoices again, for the test that it seeks them by their record numbers.
    static QString takeBackPlan(Books& books);

private:
    /// A register invoice's place in the order of the list: its due date as stored, or 0 in stored order, and its
    /// record number.
    struct Key {
        qint64 order = -1;
        RecordNumber recno = 0;
        auto operator<=>(const Key&) const = default;
    };
    /// The supplier invoices or the customer credit notes, which the list merges in its order.
    struct Kind {
        Query<Faktury> query;
        /// Read and not yet listed.
        std::deque<Key> waiting;
        /// Every key up to this one has been read: of supplier invoices the last one read, of credit notes the due
        /// date or record number that they have been read up to.
        Key last;
        bool done = false;
    };

    /// Reads another block of supplier invoices, of at least so many, and the credit notes up to the last of them,
    /// and lists all of both that no key still unread can come before.
    void readBlock(qint64 wanted) const;
    void readPayable(Kind& payable, qint64 wanted) const;
    /// Reads the credit notes up to that due date or record number.
    void readRefunds(Kind& refunds, qint64 through) const;
    /// The register's invoices of those places, each into its row of `into`: `at[i]` for `places[i]`.
    void readInvoices(std::span<const qint64> places, std::span<const std::size_t> at,
                      std::vector<Prikazyf>& into) const;
    /// A row as the run first offers it: a credit note to refund with a positive amount, the constant symbol of its
    /// type, and marked when the company wants every row marked.
    Prikazyf offered(Prikazyf row) const;
    /// The marked rows and their places, in list order.
    void readMarked(std::vector<qint64>& places, std::vector<Prikazyf>& rows) const;
    /// Puts a row in place of the one at `place`, keeping the total of the marked ones.
    void replace(qint64 place, Prikazyf row);
    /// Of a list that starts marked: brings the total into line with a register row just read, which another station
    /// may have changed since the run began.
    void follow(RecordNumber recno, const Prikazyf& row) const;

    Books* books_ = nullptr;
    bool byDueDate_ = true;
    /// Every row starts marked.
    bool startsMarked_ = false;
    // The order of the list, read as far as it has been looked at.
    mutable std::vector<RecordNumber> register_;
    mutable std::optional<Kind> payable_, refunds_;
    mutable bool registerRead_ = false;
    std::vector<Prikazyf> buffer_;
    std::map<qint64, Prikazyf> changed_;
    /// The payee's account of each changed row as the list showed it before the run changed the row.
    std::map<qint64, QString> shownAccounts_;
    /// The constant symbol of each invoice type.
    std::map<QString, int> symbols_;
    mutable Decimal total_;
    /// Of a list that starts marked: what each register row that the run has not changed adds to the total, as it was
    /// last read, or at the start.
    mutable std::unordered_map<RecordNumber, Decimal> counted_;
    qint64 revision_ = 0;
};

/// Whether the invoice's partial orders add up to its amount or more.
bool coversInvoice(const Decimal& ordered, const Decimal& amount);
/// Whether the buffer invoice has been ordered to its last haléř: marked so, or ordered bit by bit up to its amount,
/// which may have been lowered since.
bool orderedInFull(const Fakturyr& invoice);
/// Whether the payee's account may be ordered: it passes the check of its digits.
bool markable(const Prikazyf& row);
/// Marks or unmarks a row as a click does: an unmarked row is marked, and gets the payment date, only when its account
/// passes the check; else it is left as it was. True when it changed.
bool clickMark(Prikazyf& row, QDate paymentDate);
/// Marks by a typed letter, which checks no account and changes no date.
void typeMark(Prikazyf& row, const QString& letter);

} // namespace obrix::payorders

/*
 * Goes through all open payments and cash documents and pairs them with invoices, then marks as
 * settled the invoices whose remainder is zero. One set of posting locks spans the run and is
 * renewed before each item. A refusal costs only its own item and is counted; a lost lock ends the
 * run.
 */
#include "saldo/rules/automatic_pairing.h"

#include "framework/data/logical_locks.h"
#include "posting/rules/matching.h"

namespace obrix::saldo {

using namespace posting;

namespace {

class Run {
public:
    Run(Books& books, const PairingProgress& progress)
        : books_(books), progress_(progress), locks_(zamkni_hkf(books, "PBF"))
    {}

    int pairAll()
    {
        const auto items = books_.platby.where(!Platby::Zrupl).recordNumbers();
        const auto documents = books_.pokladna.where(!Pokladna::Zrupo).recordNumbers();
        total_ = std::ssize(items) + std::ssize(documents);

        for (const RecordNumber item : items)
            pair("Platba ", Payment::of(books_.platby.read(item)), true);
        for (const RecordNumber recno : documents) {
            // The lines of a split document carry its postings, never its header.
            const Pokladna document = books_.pokladna.read(recno);
            // A header is marked as posted once its remainder is zero, but is otherwise left
            // untouched.
            pair("Pokladna ", Payment::of(document), !document.hlav);
        }

        // Queried only after the pairing, so invoices just brought to zero are included. The total
        // therefore grows late: 10 payments and 5 documents give 15, and 3 such invoices raise it
        // to 18.
        const auto paidUp = books_.faktury.where(!Faktury::Zrufa && Faktury::Zbyfa == 0).orderBy(Faktury::Cisfa).rows();
        total_ += std::ssize(paidUp);
        for (const Faktury& invoice : paidUp)
            step("Faktura " + invoice.drufa, invoice.prifa, [&] {
                // The remainder is tested again on the row being edited, since it may differ from
                // the one read by the query.
                books_.faktury.edit(invoice, [](Faktury& row) { row.zrufa = row.zrufa || row.zbyfa.isZero(); });
            });
        return refused_;
    }

private:
    void pair(const QString& name, Payment payment, bool mayPost)
    {
        step(name + payment.code, payment.date, [&] {
            if (payment.state.remainder.isZero()) {
                payment.state.isPosted = true;
                storeState(books_, payment);
            } else if (mayPost) {
                pairAutomatically(books_, payment, locks_);
            }
        });
    }

    void step(const QString& document, QDate date, const std::function<void()>& work)
    {
        if (progress_)
            progress_(document + " ze dne " + dateText(date), done_++, total_);
        // Renewal stands outside the try block, so its failure stops the run instead of counting
        // as a refused item.
        locks_.renew();
        try {
            work();
        } catch (const LostLock&) {
            // What was paired before stays; the rest waits for the user to run it again.
            throw;
        } catch (const Refusal&) {
            ++refused_;
        }
    }

    Books& books_;
    const PairingProgress& progress_;
    PostingLocks locks_;
    qint64 done_ = 0, total_ = 0;
    int refused_ = 0;
};

} // namespace

int pairAllPayments(Books& books, const PairingProgress& progress)
{
    return Run(books, progress).pairAll();
}

} // namespace obrix::saldo

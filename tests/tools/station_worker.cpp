// One station that works in a company as fast as it can, so that tests can run several at once or kill it:
//
//     obrix-station START-FOLDER COMPANY-FOLDER STATION USER ACTIONS SEED [cramped | closing | sorting
//                   | restoring SET-FOLDER SET-FOLDER | transferring OLD-FOLDER | importing STATEMENT-FILE
//                   | offsetting | remitting REMITTANCE-FILE | merging]
//
// It enters cash receipts, bank items that pay open customer invoices, internal documents and undoes some of its
// pairings. After each action has been committed it prints one line, "stored cash|bank|ledger ID" or "undone ID", and
// flushes it, so that whoever reads it knows what must be in the books. A refusal by another station's locks is tried
// again a few times and then printed as "refused TEXT". A cramped station may let no file grow by more than a little,
// as on a full disk; each write that fails so is printed as "full FILE".
//
// The other tasks do one kind of work over and over, and print "begun" once the books are open:
//  - closing: enters a few cash receipts without posting them, then closes the open month of the four books in a
//    random order, each alone or all at once, printing "closed BOOK" (or "closed all") after each;
//  - sorting: sorts the journal, and the internal documents with or without new numbers, printing "sorted WHAT";
//  - restoring: restores one of the two backup sets after the other, chosen at random, printing "restored N";
//  - transferring: the year transfer from the old folder into the company with every option, printing
//    "transferred" once it is stored.
// The last four do one piece of work once, as their commands do it after the user's last answer, and print what they
// committed:
//  - importing: reads the statement file of the main bank account, stages it and stores it whole, printing
//    "imported N" with the number of its items;
//  - offsetting: posts the company's one agreed offset that is not posted yet, printing "posted offset N";
//  - remitting: writes off the invoices of a retail chain's file of settled invoices, printing "written off N";
//  - merging: takes in the books of the branch from the company's import folder, printing "merged N" with the number
//    of cash documents taken.

#include "admin/rules/backup_set.h"
#include "admin/rules/branch_merge.h"
#include "bank/rules/entry.h"
#include "bankimport/rules/import_run.h"
#include "bankimport/rules/settings.h"
#include "bankimport/rules/store.h"
#include "cash/rules/cash_entry.h"
#include "framework/data/books.h"
#include "framework/data/company_settings.h"
#include "framework/data/users.h"
#include "invoices/rules/closing.h"
#include "ledger/rules/document_book.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/journal_sort.h"
#include "ledger/rules/period_closing.h"
#include "novyr/rules/run.h"
#include "posting/rules/payment_closing.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/unpairing.h"
#include "saldo/rules/offsets.h"
#include "saldo/rules/remittance.h"
#include "support/books/recorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/resource.h>

namespace obrix {
namespace {

using posting::Allocation;
using posting::Payment;

const char* nameOf(posting::Book book)
{
    static const char* const names[] = {"cash", "bank", "suppliers", "customers"};
    return names[int(book)];
}

class Worker {
public:
    Worker(Books& books, unsigned seed) : books_(books), seed_(seed), random_(seed) {}

    void run(int actions)
    {
        for (int done = 0; done < actions; ++done)
            withRetries([&] { act(); });
    }

    void close()
    {
        for (int receipt = 0; receipt < 3; ++receipt)
            withRetries([&] { storeCashReceipt(false); });
        say("begun");
        std::vector<posting::Book> open(std::begin(posting::allBooks), std::end(posting::allBooks));
        std::shuffle(open.begin(), open.end(), random_);
        if (pick(3) == 0) {
            withRetries([&] { closeAll(); });
            return;
        }
        for (const posting::Book book : open)
            withRetries([&] { closeOne(book); });
    }

    void sort(int actions)
    {
        say("begun");
        for (int done = 0; done < actions; ++done)
            withRetries([&] {
                const int dice = pick(3);
                if (dice == 0) {
                    ledger::sortJournal(books_);
                    return say("sorted journal");
                }
                const Lock lines = books_.kniha.exclusive();
                const Lock headers = books_.idoklady.exclusive();
                ledger::sortDocuments(books_,
                                      dice == 1 ? ledger::SortedNumbers::Kept : ledger::SortedNumbers::GivenByPeriod);
                say(dice == 1 ? "sorted documents" : "sorted documents anew");
            });
    }

    void restore(int actions, const QStringList& sets)
    {
        say("begun");
        Station& station = books_.station;
        for (int done = 0; done < actions; ++done)
            withRetries([&] {
                const int set = pick(int(sets.size()));
                admin::restoreBackupSet(station, sets[set], admin::readDescriptor(station, sets[set])->zal_poc,
                                        books_.folder);
                say("restored " + QString::number(set));
            });
    }

    void transfer(const QString& oldFolder)
    {
        say("begun");
        Zq& zq = books_.zq;
        // As the program starts: it records no events.
        zq.station.ukladat_akce = false;
        novyr::Options options = novyr::Options::of(novyr::turnOfYear(novyr::defaultNewYear));
        options.oldFolder = oldFolder;
        options.newFolder = books_.folder;
        const novyr::Folders folders = novyr::checkedFolders(zq.station, options);
        const novyr::Preview seen = novyr::preview(zq, options, folders);
        novyr::repairStructures(zq, folders);
        novyr::transfer(zq, options, folders,
                        {.windowTitle = "Firma 2012",
                         .ftpPassword = seen.ftpPassword,
                         .previousYear = novyr::previousYearSetting(zq.station, oldFolder)});
        say("transferred");
    }

    void importStatement(const QString& path)
    {
        say("begun");
        const Nastimp setting = books_.nastimp.find(Nastimp::Typimp == bankimport::bankImport).value();
        bankimport::Staging staging;
        bankimport::readStatement(
            staging, setting.druhimp, path, 0, bankimport::bankSetting(books_, setting.druhimp),
            [](const QString&, QDate, Decimal proposed) { return proposed; },
            [&](const QString& text, bool) { throw Refusal(text); });
        const posting::PostingLocks locks = posting::zamkni_hkf(books_, "BF");
        const std::vector<Lock> accounts = bankimport::lockAccounts(books_, staging.items);
        bankimport::storeStatement(books_, staging.items, locks);
        say("imported " + QString::number(staging.items.size()));
    }

    void postOffset()
    {
        say("begun");
        const Zapocty offset = books_.zapocty.find(!Zapocty::Zuct).value();
        saldo::postOffset(books_, offset,
                          {.date = offset.zdatum, .counter = {39500}, .mark = QString("ZAP%1").arg(offset.zcislo)},
                          posting::zamkni_hkf(books_, "F"));
        say("posted offset " + QString::number(offset.zcislo));
    }

    void writeOffRemittance(const QString& path)
    {
        say("begun");
        saldo::Remittance file = saldo::readRemittance(saldo::RemittanceKind::AholdPayment, path);
        saldo::matchInvoices(books_, file.lines);
        const int written =
            saldo::writeOffRemittance(books_, file.lines, {{39500}, {54800}, {}}, posting::zamkni_hkf(books_, "F"));
        say("written off " + QString::number(written));
    }

    void mergeBranch()
    {
        say("begun");
        Books branch(books_.zq, books_.dodn.row().imp_fld);
        admin::requireBranchBooks(branch);
        say("merged " + QString::number(admin::mergeBranch(books_, branch).cash));
    }

private:
    /// As the commands of the sub-ledgers do it, with their locks.
    void closeOne(posting::Book book)
    {
        const Period month = posting::openPeriodOf(book)(books_.dod.row());
        if (book == posting::Book::Cash || book == posting::Book::Bank) {
            posting::closePayments(books_, book, month, {});
        } else {
            const posting::PostingLocks locks = posting::zamkni_hkf(books_, "F");
            const auto registers = posting::lockRegisters(books_, book);
            invoices::closeInvoiceBook(books_, book, month, {}, locks);
        }
        say(QString("closed ") + nameOf(book));
    }

    void closeAll()
    {
        ledger::uzaver(books_, ledger::monthToClose(books_.dod.row()));
        say("closed all");
    }

    void act()
    {
        const int dice = pick(100);
        if (dice < 45)
            storeCashReceipt();
        else if (dice < 75)
            payInvoiceByBank();
        else if (dice < 85 && !pairings_.empty())
            undoPairing();
        else
            storeLedgerDocument();
    }

    void withRetries(const std::function<void()>& action)
    {
        for (int attempt = 1;; ++attempt) {
            try {
                action();
                return;
            } catch (const FileError& error) {
                say("full " + error.path());
                return;
            } catch (const Refusal& refusal) {
                if (attempt == 5) {
                    say("refused " + QString(refusal.what()).simplified());
                    return;
                }
                QThread::msleep(pick(50));
            }
        }
    }

    void storeCashReceipt(bool posted = true)
    {
        cash::CashEntry entry = cash::CashEntry::first(books_, books_.pokl.all().first().value());
        entry.kind = cash::Kind::Universal;
        const qint64 marker = nextMarker();
        entry.document.nazpo = "Tržba " + QString::number(marker);
        entry.document.caspopm = 100 + pick(900);
        entry.recalculate(books_);
        const Payment payment = Payment::of(entry.row());
        if (posted)
            entry.doklad = prePostPayment(books_, payment, payment.amount);
        storeEntry(books_, entry);
        say("stored cash " + books_.pokladna.find(Pokladna::Nazpo == entry.document.nazpo).value().id);
    }

    void payInvoiceByBank()
    {
        const auto open = books_.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa).orderBy(Faktury::Sbofa).rows();
        if (open.empty())
            return storeCashReceipt();
        const Faktury invoice = open[pick(std::min<int>(int(open.size()), 6))];
        bank::BankEntry entry = bank::BankEntry::first(books_, books_.uctyb.all().first().value());
        entry.takeOver(books_, invoice);
        entry.convert(books_);
        entry.item.spepl = nextMarker();
        entry.doklad = entry.proposal(books_, Allocation{invoice.anufa, invoice.strfa});
        const auto settlement = posting::Settlement::of(books_, Payment::of(entry.item), invoice);
        vstbankf(books_, entry, invoice, settlement, posting::zamkni_hkf(books_, "BF"));
        const QString id = books_.platby.find(Platby::Spepl == entry.item.spepl).value().id;
        pairings_.push_back({invoice.id, id});
        say("stored bank " + id);
    }

    void undoPairing()
    {
        const auto [invoiceId, paymentId] = pairings_.back();
        pairings_.pop_back();
        unpair(books_, posting::findPairing(books_, invoiceId, paymentId, "B"));
        say("undone " + paymentId);
    }

    void storeLedgerDocument()
    {
        const Decimal amount = 500 + pick(5000);
        const Period month = books_.dod.row().dobdu;
        const Idoklady header = ledger::storeDocument(
            books_, {.druh = "OD", .dat = month.lastDay(), .obdobi = month, .pozn = "Přeúčtování", .zauct = 1},
            {{.ucet = 51800, .md = amount}, {.ucet = 32500, .dal = amount}});
        say("stored ledger " + header.id);
    }

    /// A number by which this station finds again what it stored, since the rules give back no row.
    /// Runs of one station with different seeds keep apart.
    qint64 nextMarker()
    {
        return qint64(books_.station.uz_cislo) * 100000000 + qint64(seed_ % 1000) * 100000 + ++stored_;
    }

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    static void say(const QString& line) { std::cout << line.toStdString() << std::endl; }

    Books& books_;
    const unsigned seed_;
    std::mt19937 random_;
    std::vector<std::pair<QString, QString>> pairings_;
    int stored_ = 0;
};

/// From now on no file may grow more than a few pages past the size of the company's database.
void crampTheDisk(const QString& database)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const auto longest = rlim_t(QFileInfo(database).size() + 16 * 4096);
    const rlimit limit{longest, longest};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace
} // namespace obrix

int main(int argc, char** argv)
{
    using namespace obrix;
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString task = arguments.value(7, "working");
    const bool known = (arguments.size() == 7) ||
                       (arguments.size() == 8 &&
                        QStringList{"cramped", "closing", "sorting", "offsetting", "merging"}.contains(task)) ||
                       (arguments.size() >= 9 && task == "restoring") ||
                       (arguments.size() == 9 && QStringList{"transferring", "importing", "remitting"}.contains(task));
    if (!known) {
        std::cerr << "usage: obrix-station START-FOLDER COMPANY-FOLDER STATION USER ACTIONS SEED [cramped | closing "
                     "| sorting | restoring SET-FOLDER... | transferring OLD-FOLDER | importing FILE | offsetting "
                     "| remitting FILE | merging]\n";
        return 2;
    }
    try {
        const Clock clock;
        test::Recorder nobody;
        Station station(clock, nobody, arguments[3], arguments[1]);
        station.useCompany(arguments[2]);
        station.uz_cislo = arguments[4].toInt();
        // A killed process loses nothing that it committed, also when it has not waited for the disk.
        station.store.skipDiskSyncInTemporaryFolders();
        Zq zq(station);
        Books books(zq);
        station.rights = rightsOf(station, loggedUser(books).value());
        loadCompanySettings(books);
        station.datum = books.dod.row().dobdp.lastDay();
        Worker worker(books, arguments[6].toUInt());
        const int actions = arguments[5].toInt();
        if (task == "closing")
            worker.close();
        else if (task == "sorting")
            worker.sort(actions);
        else if (task == "restoring")
            worker.restore(actions, arguments.mid(8));
        else if (task == "transferring")
            worker.transfer(arguments[8]);
        else if (task == "importing")
            worker.importStatement(arguments[8]);
        else if (task == "offsetting")
            worker.postOffset();
        else if (task == "remitting")
            worker.writeOffRemittance(arguments[8]);
        else if (task == "merging")
            worker.mergeBranch();
        else {
            if (task == "cramped")
                crampTheDisk(station.companyFolder() + "/obrix.db");
            worker.run(actions);
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cout << "failed " << failure.what() << std::endl;
        return 1;
    }
}

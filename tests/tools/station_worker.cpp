// One station that works in a company as fast as it can, so that tests can run several at once or kill it:
//
//     obrix-station START-FOLDER COMPANY-FOLDER STATION USER ACTIONS SEED [cramped | closing | sorting
//                   | restoring SET-FOLDER SET-FOLDER | transferring OLD-FOLDER | importing STATEMENT-FILE
//                   | offsetting | remitting REMITTANCE-FILE | merging]
//
// It enters cash receipts, bank items that pay open customer invoices, internal documents and undoes some of its
// pairings; it imports statement files of its own, each paying an open customer invoice and bringing a payment that
// nobody can place, enters issued and received invoices and orders the payment of supplier invoices. After each
// action has been committed it prints one line, "stored cash|bank|ledger|invoice ID", "undone ID" or "ordered ID", and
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
//  - importing: reads the statement file of the main bank account, stages it and stores it whole but for the items
//    that the books hold already, printing "imported N" with the number of items stored;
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
#include "framework/formats/files.h"
#include "invoices/rules/closing.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/storing.h"
#include "ledger/rules/document_book.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/journal_sort.h"
#include "ledger/rules/period_closing.h"
#include "novyr/rules/run.h"
#include "payorders/rules/run.h"
#include "posting/rules/payment_closing.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/unpairing.h"
#include "saldo/rules/offsets.h"
#include "saldo/rules/remittance.h"
#include "support/books/recorder.h"
#include "support/sample/sample_books.h"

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

    void importStatementFile(const QString& path)
    {
        say("begun");
        storeStatementFile(path, true);
        say("imported " + QString::number(imported_));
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
            saldo::writeOffRemittance(books_, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books_, "F"));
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
        if (dice < 35)
            storeCashReceipt();
        else if (dice < 55)
            payInvoiceByBank();
        else if (dice < 62 && !pairings_.empty())
            undoPairing();
        else if (dice < 72)
            importStatement();
        else if (dice < 82)
            asCommand([&](Books& books) { enterInvoice(books, dice < 79 ? "O" : "D"); });
        else if (dice < 88)
            asCommand([&](Books& books) { orderPayments(books); });
        else
            storeLedgerDocument();
    }

    /// Runs an action in books of its own, as a command of the program does: the tables that it opens and the locks
    /// that it takes end with it.
    void asCommand(const std::function<void(Books&)>& action)
    {
        Zq zq(books_.station);
        Books books(zq);
        action(books);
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

    /// A statement file of the main account, written by the station for itself, as the bank sends one.
    void importStatement()
    {
        const qint64 marker = nextMarker();
        const auto text = [&](int item) { return QString("V%1/%2").arg(marker).arg(item); };
        std::vector<test::StatementItem> items;
        const auto open = books_.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa && Faktury::Zbyfa > 0)
                              .orderBy(Faktury::Sbofa)
                              .rows();
        if (!open.empty()) {
            const Faktury& invoice = open[pick(std::min<int>(int(open.size()), 6))];
            items.push_back({invoice.zbyfa, invoice.cisfa, {}, text(1)});
        }
        items.push_back({100 + pick(900), 0, {}, text(2)});
        const Uctyb main = books_.uctyb.all().first().value();
        const QString path = books_.station.path("VYPISY/" + books_.station.name + ".GPC");
        // A statement file has three digits for its number.
        formats::writeBytes(path, test::statementFile(books_, main.cisuc % 999 + 1, books_.station.datum, items));
        storeStatementFile(path);
        for (int item = 1; item <= int(items.size()); ++item)
            if (const auto stored = books_.platby.find(Platby::Adrpl == text(item)))
                say("stored bank " + stored->id);
    }

    /// Stores the items of a statement file; `leavingStored` leaves out those that the import finds in the books
    /// already, as a user does who deletes the items that the review marks so.
    void storeStatementFile(const QString& path, bool leavingStored = false)
    {
        const Nastimp setting = books_.nastimp.find(Nastimp::Typimp == bankimport::bankImport).value();
        bankimport::Staging staging;
        bankimport::readStatement(
            staging, setting.druhimp, path, 0, bankimport::bankSetting(books_, setting.druhimp),
            [](const QString&, QDate, Decimal proposed) { return proposed; },
            [&](const QString& text, bool) { throw Refusal(text); });
        if (leavingStored) {
            const std::vector<bool> held = bankimport::alreadyStored(books_, staging.items);
            for (std::size_t item = held.size(); item-- > 0;)
                if (held[item])
                    staging.items.erase(staging.items.begin() + std::ptrdiff_t(item));
        }
        const posting::PostingLocks locks = posting::zamkni_hkf(books_, "BF");
        const std::vector<Lock> accounts = bankimport::lockAccounts(books_, staging.items);
        bankimport::storeStatement(books_, staging.items, locks);
        imported_ = int(staging.items.size());
    }

    /// An issued invoice, or one received for its payment to be ordered, with the standard rate of VAT, entered into
    /// the buffer of its side and stored from there.
    void enterInvoice(Books& books, const QString& side)
    {
        const invoices::Buffer buffer = invoices::Buffer::of(books, side);
        const std::vector<Lock> entering = invoices::openForEntry(books, buffer);
        invoices::BufferedInvoice invoice =
            invoices::newInvoice(books, buffer, invoices::EntryDefaults::of(books, buffer));
        Fakturyr& row = invoice.row;
        const auto partners = books.faktury.where(Faktury::Smefa == side && Faktury::Cfmfa > 0).rows();
        const Faktury& earlier = partners[pick(int(partners.size()))];
        invoices::takePartner(row, books.afm.find(Afm::Fcis == earlier.cfmfa).value());
        if (row.uctfa.isEmpty())
            row.uctfa = earlier.uctfa;
        const QDate day = books.station.datum;
        row.obdfa = row.ddobdfa = obdobi(day);
        row.prifa = row.duzpfa = day;
        row.datfa = day.addDays(14);
        row.cisfa = nextMarker();
        row.ad2fa = "Zakázka " + QString::number(row.cisfa);
        row.muc = row.zucfa = true;
        row.dddfa = side == "O" ? "B6" : "A1";
        row.casfa2 = 1000 + pick(9000);
        row.danfa2 = row.casfa2 * Decimal::fromScaled(20, 2);
        row.casfa = row.casfa2 + row.danfa2;
        invoice.lines = invoices::proposedLines(books, row);
        invoices::saveInvoice(books, buffer, invoice);
        std::vector<Faktury> stored;
        std::optional<QString> unpacked;
        try {
            stored = invoices::ulozfa(books, buffer, invoices::Storing::All, posting::zamkni_hkf(books, "F"));
        } catch (const invoices::UnpackedBuffer& error) {
            // The invoices are in the register; only the buffer's packing found the disk full.
            stored = error.stored;
            unpacked = error.text();
        }
        for (const Faktury& invoice : stored)
            say("stored invoice " + invoice.id);
        if (unpacked)
            say("full " + *unpacked);
    }

    /// Orders a few of the supplier invoices that wait for it, as the preparation of payment orders does once the
    /// file has gone to the bank.
    void orderPayments(Books& books)
    {
        const Lock otherPayments = books.uhradyo.exclusive();
        const Lock templates = books.uhradyk.exclusive();
        payorders::tidyOtherPayments(books);
        payorders::PaymentRun run = payorders::startRun(books);
        QStringList ordered;
        for (qint64 place = 0; place < run.invoices.size(); ++place)
            run.invoices.edit(place, [&](payorders::Prikazyf& row) {
                if (row.ano == "A")
                    payorders::clickMark(row, run.dat);
                if (!row.rucni && ordered.size() < 1 + pick(3) && payorders::clickMark(row, run.dat))
                    ordered << row.id;
            });
        if (ordered.isEmpty())
            return;
        payorders::paymentList(run, books.uhradyo.rows());
        payorders::recordRun(books, run);
        for (const QString& id : ordered)
            say("ordered " + id);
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
    /// The items of the statement file stored last.
    int imported_ = 0;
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
            worker.importStatementFile(arguments[8]);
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

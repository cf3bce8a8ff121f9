/*
 * Reads the books through and gathers a text for each broken rule that is not waived; an empty
 * list means that none was found. The checks share state, so their order matters: the documents
 * are noted by ID first, the journal is then compared with them and summed by document and
 * account, and the payments are held against those sums. Invoices are checked against the pairing
 * log, and internal documents against their own ledger lines.
 */
#include "support/books/checker.h"

namespace obrix::test {
namespace {

// Builds the fault texts and also the document keys. Keys are compared as text, so both sides must
// pass the same parts in the same order.
template <class... Parts>
QString words(const Parts&... parts)
{
    return QStringList{Value(parts).toString()...}.join(u' ');
}

class Checker {
public:
    Checker(Books& books, const std::set<Rule>& waived) : books_(books), waived_(waived) {}

    QStringList run()
    {
        // Has to come first, as the journal and the pairing log look up their documents in keys_.
        noteDocuments();
        checkJournal();
        for (const Pokl& desk : books_.pokl.rows())
            checkDesk(desk);
        checkPayments();
        checkInvoices();
        checkInternalDocuments();
        return faults_;
    }

private:
    template <class... Parts>
    void expect(Rule rule, bool holds, const Parts&... fault)
    {
        if (!holds && !waived_.contains(rule))
            faults_.push_back(words(fault...));
    }

    void note(const QString& id, const QString& key)
    {
        // A repeated ID is reported with the key of the later document, which then replaces the
        // earlier one in keys_.
        expect(Rule::IdsAreUnique, !id.isEmpty() && !keys_.contains(id), "document", key, "has no ID of its own:", id);
        keys_[id] = key;
    }

    void noteDocuments()
    {
        // The key has the form that journal lines yield in checkJournal(): type, kind, period,
        // number. A cash document without receipt counts as PV, and a bank item of zero as BV.
        books_.pokladna.all().forEach(
            [&](const Pokladna& d) { note(d.id, words(d.caspop.isZero() ? "PV" : "PP", d.oznpo, d.obdpo, d.cvupo)); });
        books_.platby.all().forEach(
            [&](const Platby& d) { note(d.id, words(d.caspl > 0 ? "BP" : "BV", d.banpl, d.obdpl, d.cvupl)); });
        books_.faktury.all().forEach(
            [&](const Faktury& d) { note(d.id, words(QString("F" + d.smefa), d.drufa, d.obdfa, d.sbofa)); });
    }

    void checkJournal()
    {
        // With an empty chart, any account but 0 passes.
        std::set<int> chart;
        books_.anucty.all().forEach([&](const Anucty& account) { chart.insert(account.aucet); });
        // Balance is asked for each document within each period and paired invoice, so a surplus
        // in one group cannot hide a shortage in another. Lines of +1,200, -1,000 and -200 come to
        // zero.
        std::map<std::tuple<QString, Period, QString>, Decimal> groups;
        books_.hlaknif.all().forEach([&](const Hlaknif& line) {
            expect(Rule::JournalAccountsExist, line.ucet != 0 && (chart.empty() || chart.contains(line.ucet)),
                   "journal line", line.recno, "is on account", line.ucet, "that the chart lacks");
            groups[{line.did, line.obdobi, line.sid}] += line.md - line.dal;
            posted_[{line.did, line.ucet}] += line.md - line.dal;
            const QString key = words(line.dtyp, line.ddruh, line.dobdobi, line.dintcis);
            // An unknown ID yields an empty key, which never matches. UC lines are exempt.
            expect(Rule::JournalNamesDocuments, line.dtyp == "UC" || keys_.value(line.did) == key, "journal line",
                   line.recno, "names no document", key);
            expect(Rule::JournalNamesDocuments, line.sid.isEmpty() || keys_.contains(line.sid), "journal line",
                   line.recno, "names no invoice");
        });
        for (const auto& [group, difference] : groups) {
            const auto& [id, period, invoice] = group;
            expect(Rule::JournalBalances, difference.isZero(), "lines of", keys_.value(id), "in", period, "differ by",
                   difference);
        }
    }

    void checkDesk(const Pokl& desk)
    {
        // Empty until the first row, which is then compared with itself and passes. After an
        // opening balance of 500 and a receipt of 200, the next row must open with 700.
        std::optional<Decimal> balance, currencyBalance;
        // One run of numbers for the whole desk, or, where cispo is not set, a second one for
        // disbursements.
        std::optional<qint64> lastNumber[2];
        // Lines of a split document, which carry their header's ID in Idh, take no part in the
        // balance or the numbering.
        books_.pokladna.where(Pokladna::Oznpo == desk.drupo && Pokladna::Idh == "").forEach([&](const Pokladna& row) {
            const bool continues = row.caspoz == balance.value_or(row.caspoz) &&
                                   (!desk.cizmpo || row.caspozm == currencyBalance.value_or(row.caspozm));
            expect(Rule::DeskBalancesChain, continues, keys_.value(row.id), "does not continue the balance");
            balance = row.caspoz + row.caspop - row.caspov;
            currencyBalance = row.caspozm + row.caspopm - row.caspovm;

            auto& last = lastNumber[!desk.cispo && !row.caspov.isZero()];
            expect(Rule::DeskNumbersRise, !last || row.cvupo == *last + 1, keys_.value(row.id),
                   "does not continue the numbers");
            // Set even after a fault, so one gap is reported once and not again for each later
            // row.
            last = row.cvupo;
        });
        // The desk's own balance must equal what its last row left; a desk without rows passes.
        const bool continues = desk.zustpo == balance.value_or(desk.zustpo) &&
                               (!desk.cizmpo || desk.zustmpo == currencyBalance.value_or(desk.zustmpo));
        expect(Rule::DeskBalancesChain, continues, "desk", desk.drupo, "does not continue the balance");
    }

    /// `current` is the account on which the remainder lies, and `own` the one on which the payment began.
    void checkPayment(const QString& id, const Decimal& amount, const Decimal& remainder, bool passedClosing, int own,
                      int current)
    {
        // A document with no posting there reads as zero, so it passes only if its whole amount
        // remains. Of 1,000 with 300 left, 700 must be posted.
        Decimal posted = posted_[{id, current}];
        // Here the full amount stays on the first account and the two are added: 1,000 there and
        // -300 on the current one give the 700 expected. Were both the same account, adding would
        // count it twice.
        if (passedClosing && own != current) {
            expect(Rule::PaymentsArePosted, posted_[{id, own}] == amount, keys_.value(id), "is not wholly on account",
                   own);
            posted += posted_[{id, own}];
        }
        expect(Rule::PaymentsArePosted, posted == amount - remainder, keys_.value(id), "has", posted, "posted and",
               remainder, "left of", amount);
    }

    void checkPayments()
    {
        QHash<QString, int> desks, banks;
        for (const Pokl& desk : books_.pokl.rows())
            desks[desk.drupo] = desk.uctpo;
        for (const Uctyb& bank : books_.uctyb.rows())
            banks[bank.druuc] = bank.uctuc;

        // The lines of a split document stand in for the posting of its header.
        books_.pokladna.where(Pokladna::Idh != "").forEach([&](const Pokladna& line) {
            covered_[line.idh] += line.caspop - line.caspov;
        });
        // Needs covered_ complete. A header of 1,000 split into lines of 600 and 400 has 0 left to
        // be posted itself, while each line is checked as a payment of its own.
        books_.pokladna.all().forEach([&](const Pokladna& d) {
            checkPayment(d.id, d.caspop - d.caspov - covered_.value(d.id), d.zbypo, d.stapo, desks.value(d.oznpo),
                         d.anupo);
        });
        books_.platby.all().forEach(
            [&](const Platby& d) { checkPayment(d.id, d.caspl, d.zbypl, d.stapl, banks.value(d.banpl), d.anupl); });
    }

    void checkInvoices()
    {
        QHash<QString, Decimal> settled, currencySettled;
        books_.plafa.all().forEach([&](const Plafa& row) {
            settled[row.zidfa] += row.zcasfa;
            currencySettled[row.zidfa] += row.zcasfam;
            // Just rows marked P or B must name a payment that exists, and rows with zsmefa U need
            // not name an invoice.
            const bool hasPayment = row.zplatba == "P" || row.zplatba == "B";
            expect(Rule::LogNamesDocuments,
                   (!hasPayment || keys_.contains(row.zidpl)) && (row.zsmefa == "U" || keys_.contains(row.zidfa)),
                   "row", row.recno, "of the pairing log names a missing document");
        });
        const Period firstPeriod = books_.station.urok1;
        books_.faktury.all().forEach([&](const Faktury& d) {
            // An invoice carried into the year starts from what the previous year left open.
            const bool carried = d.obdfa < firstPeriod;
            const Decimal start = carried ? d.zbyfar : d.casfa;
            const Decimal currencyStart = carried ? d.zbyfarm : d.casmfa;
            // An invoice of 1,200 with 500 settled must have 700 left. The currency remainder is
            // compared only where cizmfa is set.
            const bool agrees = d.zbyfa == start - settled.value(d.id) &&
                                (!d.cizmfa || d.zbyfam == currencyStart - currencySettled.value(d.id));
            expect(Rule::InvoiceRemainders, agrees, keys_.value(d.id), "has the remainder", d.zbyfa, "after",
                   settled.value(d.id), "of", start);
        });
    }

    void checkInternalDocuments()
    {
        struct Totals {
            Decimal md, dal;
            int count = 0;
        };
        QHash<QString, Totals> documents;
        books_.kniha.all().forEach([&](const Kniha& line) {
            Totals& totals = documents[line.did];
            totals = {totals.md + line.md, totals.dal + line.dal, totals.count + 1};
        });

        bool isFirst = true;
        for (const Idoklady& header : books_.idoklady.rows()) {
            const QString key = words("internal document", header.druh, header.doklad);
            // Noted this late, the ID is still compared with those of all cash, bank and invoice
            // documents.
            note(header.id, key);
            // Taking the entry out leaves in the map just those lines that no header claims,
            // reported after the loop. A header without lines gets zero totals and must state zero
            // itself.
            const Totals totals = documents.take(header.id);
            const auto kind = books_.drudokl.find(Drudokl::Druh == header.druh);
            expect(Rule::InternalDocuments, header.obrat == totals.md && header.poc == totals.count, key,
                   "disagrees with its lines");
            // A kind may allow imbalance through podrozv; a header whose kind is not found has to
            // balance.
            expect(Rule::InternalDocuments, totals.md == totals.dal || (kind && kind->podrozv), key,
                   "does not balance");
            // Number 0 is accepted on the first header alone.
            expect(Rule::InternalDocuments, header.doklad != 0 || isFirst, key, "does not stand first");
            isFirst = false;
        }
        for (const QString& id : documents.keys())
            expect(Rule::InternalDocuments, false, "ledger lines have no header:", id);
    }

    Books& books_;
    // Held by reference, so the caller's set must outlive the checker.
    const std::set<Rule>& waived_;
    QStringList faults_;
    /// The document key of each ID.
    QHash<QString, QString> keys_;
    /// MD less DAL by document and account.
    std::map<std::pair<QString, int>, Decimal> posted_;
    // Sum of the lines of each split cash document, by the ID of its header.
    QHash<QString, Decimal> covered_;
};

} // namespace

QStringList faultsOf(Books& books, const std::set<Rule>& waived)
{
    QStringList faults;
    books.station.store.reading(books.folder, [&] { faults = Checker(books, waived).run(); });
    return faults;
}

} // namespace obrix::test

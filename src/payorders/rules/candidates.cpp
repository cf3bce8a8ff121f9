#include "payorders/rules/candidates.h"

#include "framework/store/sql.h"
#include "framework/values/errors.h"
#include "masterdata/rules/bank_account.h"
#include "payorders/rules/run.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace obrix::payorders {

namespace {

template <class Invoice>
Prikazyf fromInvoice(const Invoice& invoice, const QString& id, bool buffer, const Decimal& casfa, const Decimal& zbyfa)
{
    return {.ano = "N",
            .drufa = invoice.drufa,
            .sbofa = invoice.sbofa,
            .cisfa = invoice.cisfa,
            .casfa = casfa,
            .zbyfa = zbyfa,
            .datfa = invoice.datfa,
            .splfa = invoice.datfa,
            .smefa = invoice.smefa,
            .ad1fa = invoice.ad1fa,
            .ad2fa = invoice.ad2fa,
            .uctfa = invoice.uctfa,
            .spefa = invoice.spefa,
            .plcfa = invoice.plcfa,
            .zrufa = invoice.zrufa,
            .id = id,
            .rucni = buffer};
}

/// The same as posting::restToOrder(), in SQL over the register's fields.
constexpr const char* restToOrderSql =
    "(CASE WHEN CPLFA = 0 THEN ZBYFA WHEN SPLFA > 0 AND coalesce(ZPLFA, 0) < SPLFA THEN ZBYFA - CPLFA "
    "WHEN abs(ZBYFA) < abs(CASFA - CPLFA) THEN ZBYFA ELSE CASFA - CPLFA END)";

/// The same as posting::leftToOrder(), in SQL.
QString leftToOrderSql()
{
    return QString("(CPLFA = 0 OR (%1 <> 0 AND (%1 > 0) = (ZBYFA > 0)))").arg(restToOrderSql);
}

Prikazyf fromRegister(const OpenInvoice& invoice)
{
    const Decimal open =
        posting::restToOrder(invoice.casfa, invoice.zbyfa, invoice.cplfa, invoice.splfa, invoice.zplfa);
    return fromInvoice(invoice, invoice.id, false, open, open);
}

Prikazyf fromBuffer(const Fakturyr& invoice)
{
    const bool partly = invoice.plcfa || !invoice.cplfa.isZero();
    return fromInvoice(invoice, invoice.kodfa, true, invoice.casfa,
                       partly ? invoice.casfa - invoice.cplfa : invoice.casfa);
}

/// What the row adds to the total of the marked rows.
Decimal counted(const Prikazyf& row)
{
    return row.ano == "A" ? row.zbyfa : Decimal();
}

/// A register invoice that is gone: it shows blank, and is never marked unless the run has marked it.
Prikazyf gone()
{
    return {.ano = "N"};
}

constexpr qint64 beyondAll = std::numeric_limits<qint64>::max();

/// The register's candidates of one side: supplier invoices to pay, or customer credit notes to refund.
Query<Faktury> ofSide(Books& books, const QString& side)
{
    const auto owed = side == "D" ? Faktury::Zbyfa > Decimal(0) : Faktury::Zbyfa < Decimal(0);
    return books.faktury.where(!Faktury::Plcfa && !Faktury::Zrufa && !Faktury::Cizmfa && Faktury::Smefa == side &&
                               owed);
}

/// The next supplier invoices after a key: by due date and record number, or by record number alone.
Sql payableBlock(bool byDueDate)
{
    if (byDueDate)
        return Sql::ofCheckedNames("SELECT recno, DATFA FROM payable WHERE (DATFA, recno) > (?, ?) AND " +
                                   leftToOrderSql() + " ORDER BY DATFA, recno LIMIT ?");
    return Sql::ofCheckedNames("SELECT recno, 0 FROM payable WHERE recno > ? AND " + leftToOrderSql() +
                               " ORDER BY recno LIMIT ?");
}

/// The credit notes past one key up to another: by due date, or by record number.
Sql refundsBetween(bool byDueDate)
{
    if (byDueDate)
        return Sql::ofCheckedNames("SELECT recno, DATFA FROM refunds WHERE DATFA > ? AND DATFA <= ? AND " +
                                   leftToOrderSql() + " ORDER BY DATFA, recno");
    return Sql::ofCheckedNames("SELECT recno, 0 FROM refunds WHERE recno > ? AND recno <= ? AND " + leftToOrderSql() +
                               " ORDER BY recno");
}

/// How many marked invoices the run reads again at a time.
constexpr std::size_t amountsPerRead = 500;

/// The amounts of so many register invoices, at most amountsPerRead, each still to be ordered, by their record numbers
/// bound in turn. They are sought by those numbers: sought by the condition of the open ones, the database would walk
/// every open invoice of the register for each block.
Sql openAmounts(Books& books, std::size_t count)
{
    const QStringList marks(static_cast<qsizetype>(count), "?");
    Sql read = Sql::ofCheckedNames(
        "SELECT recno, ID, SMEFA, CASFA, ZBYFA, CPLFA, SPLFA, ZPLFA, UCTFA FROM invoices WHERE recno IN (" +
        marks.join(", ") + ") AND EXISTS (SELECT 1 FROM open WHERE open.recno = invoices.recno)");
    read.with("invoices", books.faktury.all()).with("open", openInRegister(books, false));
    return read;
}

/// What each register candidate offers, by its record number, as fromRegister() and offered() count it, without
/// reading the rows.
std::unordered_map<RecordNumber, Decimal> offeredInRegister(Books& books)
{
    std::unordered_map<RecordNumber, Decimal> offered;
    Sql::ofCheckedNames(QString("SELECT recno, SMEFA, ") + restToOrderSql + " FROM open WHERE " + leftToOrderSql())
        .with("open", openInRegister(books, false))
        .forEach([&](const SqlRow& row) {
            const Decimal rest = row.get(2, Faktury::Zbyfa);
            offered.emplace(row.integer(0), row.text(1) == "O" ? -rest : rest);
        });
    return offered;
}

} // namespace

Candidates::Candidates(Books& books, const Dod& company) : books_(&books), startsMarked_(company.dplfa == "A")
{
    for (const Drufakt& type : books.drufakt.rows())
        symbols_.emplace(type.drufa, type.konfa);

    byDueDate_ = !company.prik_tne;
    payable_ = Kind{.query = ofSide(books, "D")};
    refunds_ = Kind{.query = ofSide(books, "O")};
    if (company.dplruc) {
        // A buffer row that has been stored lies in the register already.
        std::vector<Fakturyr> buffer = books.fakturyd.where(!Fakturyr::Cizmfa && !Fakturyr::Ulozeno).rows();
        std::erase_if(buffer, orderedInFull);
        if (company.prik_tne)
            std::ranges::reverse(buffer);
        else
            std::ranges::stable_sort(buffer, {}, &Fakturyr::datfa);
        for (const Fakturyr& invoice : buffer) {
            // A credit note of the buffer is owed to the firm, and one of no amount owes nothing: in a file either
            // would go as a payment of a minus or of nothing.
            Prikazyf row = offered(fromBuffer(invoice));
            if (row.zbyfa.sign() > 0)
                buffer_.push_back(std::move(row));
        }
    }
    if (startsMarked_) {
        counted_ = offeredInRegister(books);
        for (const auto& [recno, amount] : counted_)
            total_ += amount;
        for (const Prikazyf& row : buffer_)
            total_ += row.zbyfa;
    }
}

Prikazyf Candidates::offered(Prikazyf row) const
{
    if (row.smefa == "O") {
        row.zbyfa = -row.zbyfa;
        row.casfa = -row.casfa;
    }
    const auto found = symbols_.find(row.drufa);
    row.konfa = found == symbols_.end() ? 0 : found->second;
    if (startsMarked_)
        row.ano = "A";
    return row;
}

qint64 Candidates::readThrough(qint64 count) const
{
    while (!registerRead_ && std::ssize(register_) < count)
        readBlock(count - std::ssize(register_));
    return registerRead_ ? std::ssize(register_) + std::ssize(buffer_) : std::ssize(register_);
}

qint64 Candidates::size() const
{
    return readThrough(beyondAll);
}

void Candidates::readBlock(qint64 wanted) const
{
    if (!payable_ || !refunds_) {
        registerRead_ = true;
        return;
    }
    Kind &payable = *payable_, &refunds = *refunds_;
    readPayable(payable, wanted);
    const Key certain = payable.done ? Key{beyondAll, beyondAll} : payable.last;
    readRefunds(refunds, certain.order == beyondAll ? beyondAll : byDueDate_ ? certain.order : certain.recno);
    while (!payable.waiting.empty() || !refunds.waiting.empty()) {
        const bool fromPayable =
            refunds.waiting.empty() || (!payable.waiting.empty() && payable.waiting.front() < refunds.waiting.front());
        std::deque<Key>& next = fromPayable ? payable.waiting : refunds.waiting;
        if (certain < next.front())
            break;
        register_.push_back(next.front().recno);
        next.pop_front();
    }
    registerRead_ = payable.done && refunds.done && payable.waiting.empty() && refunds.waiting.empty();
}

void Candidates::readPayable(Kind& payable, qint64 wanted) const
{
    if (payable.done)
        return;
    const qint64 limit = std::max<qint64>(keysPerBlock, wanted);
    Sql block = payableBlock(byDueDate_);
    block.with("payable", payable.query);
    if (byDueDate_)
        block.bind(payable.last.order);
    qint64 found = 0;
    block.bind(payable.last.recno).bind(limit).forEach([&](const SqlRow& row) {
        ++found;
        payable.last = {row.integer(1), row.integer(0)};
        payable.waiting.push_back(payable.last);
    });
    payable.done = found < limit;
}

void Candidates::readRefunds(Kind& refunds, qint64 through) const
{
    if (refunds.done)
        return;
    const qint64 after = byDueDate_ ? refunds.last.order : refunds.last.recno;
    refundsBetween(byDueDate_).with("refunds", refunds.query).bind(after).bind(through).forEach([&](const SqlRow& row) {
        refunds.waiting.push_back({row.integer(1), row.integer(0)});
    });
    (byDueDate_ ? refunds.last.order : refunds.last.recno) = through;
    refunds.done = through == beyondAll;
}

QString Candidates::plans(Books& books, bool byDueDate)
{
    Sql payable = payableBlock(byDueDate);
    payable.with("payable", ofSide(books, "D"));
    if (byDueDate)
        payable.bind(qint64(0));
    return payable.bind(qint64(0)).bind(qint64(keysPerBlock)).plan() + "\n" +
           refundsBetween(byDueDate).with("refunds", ofSide(books, "O")).bind(qint64(0)).bind(beyondAll).plan();
}

QString Candidates::takeBackPlan(Books& books)
{
    Sql read = openAmounts(books, amountsPerRead);
    for (std::size_t recno = 1; recno <= amountsPerRead; ++recno)
        read.bind(qint64(recno));
    return read.plan();
}

Prikazyf Candidates::row(qint64 place) const
{
    return rows({&place, 1}).front();
}

std::vector<Prikazyf> Candidates::rows(std::span<const qint64> places) const
{
    std::vector<Prikazyf> rows(places.size());
    std::vector<qint64> unread;
    std::vector<std::size_t> at;
    const qint64 known = places.empty() ? 0 : readThrough(std::ranges::max(places) + 1);
    for (std::size_t each = 0; each < places.size(); ++each) {
        const qint64 place = places[each];
        ensure(place >= 0 && place < known, "a candidate's place lies in the list");
        if (const auto found = changed_.find(place); found != changed_.end())
            rows[each] = found->second;
        else if (place >= std::ssize(register_))
            rows[each] = buffer_[place - std::ssize(register_)];
        else {
            unread.push_back(place);
            at.push_back(each);
        }
    }
    readInvoices(unread, at, rows);
    if (startsMarked_)
        for (std::size_t each = 0; each < unread.size(); ++each)
            follow(register_[unread[each]], rows[at[each]]);
    return rows;
}

void Candidates::follow(RecordNumber recno, const Prikazyf& row) const
{
    Decimal& before = counted_[recno];
    const Decimal now = counted(row);
    total_ += now - before;
    before = now;
}

void Candidates::readInvoices(std::span<const qint64> places, std::span<const std::size_t> at,
                              std::vector<Prikazyf>& into) const
{
    // Of a wide register only the fields that the list shows are read, some hundred rows at a time.
    constexpr std::size_t perRead = 500;
    const Fields& fields = OpenInvoice::structure().fields();
    QStringList columns{"recno"};
    for (const Field& field : fields)
        columns << field.name;
    for (std::size_t first = 0; first < places.size(); first += perRead) {
        const std::size_t count = std::min(perRead, places.size() - first);
        std::map<RecordNumber, std::vector<std::size_t>> wanted;
        for (std::size_t each = first; each < first + count; ++each) {
            wanted[register_[places[each]]].push_back(at[each]);
            into[at[each]] = gone();
        }
        QStringList marks(static_cast<qsizetype>(wanted.size()), "?");
        Sql read = Sql::ofCheckedNames("SELECT " + columns.join(", ") + " FROM invoices WHERE recno IN (" +
                                       marks.join(", ") + ")");
        read.with("invoices", books_->faktury.all());
        for (const auto& [recno, rows] : wanted)
            read.bind(qint64(recno));
        read.forEach([&](const SqlRow& row) {
            OpenInvoice invoice;
            for (int field = 0; field < std::ssize(fields); ++field)
                OpenInvoice::structure().set(&invoice, field, row.value(field + 1, fields[field]));
            for (const std::size_t slot : wanted.at(row.integer(0)))
                into[slot] = offered(fromRegister(invoice));
        });
    }
}

std::vector<Prikazyf> Candidates::all() const
{
    std::vector<qint64> places(size());
    std::iota(places.begin(), places.end(), 0);
    return rows(places);
}

void Candidates::edit(qint64 place, const std::function<void(Prikazyf&)>& change)
{
    Prikazyf after = row(place);
    change(after);
    replace(place, std::move(after));
}

void Candidates::replace(qint64 place, Prikazyf row)
{
    const Prikazyf before = this->row(place);
    if (row == before)
        return;
    if (!changed_.contains(place))
        shownAccounts_.emplace(place, before.uctfa);
    total_ += counted(row) - counted(before);
    changed_[place] = std::move(row);
    ++revision_;
}

void Candidates::readMarked(std::vector<qint64>& places, std::vector<Prikazyf>& rows) const
{
    // Only a changed row can be marked unless every row started so.
    std::vector<qint64> candidates;
    if (startsMarked_) {
        candidates.resize(size());
        std::iota(candidates.begin(), candidates.end(), 0);
    } else {
        for (const auto& [place, row] : changed_)
            if (row.ano == "A")
                candidates.push_back(place);
    }
    std::vector<Prikazyf> read = this->rows(candidates);
    for (std::size_t each = 0; each < candidates.size(); ++each)
        if (read[each].ano == "A") {
            places.push_back(candidates[each]);
            rows.push_back(std::move(read[each]));
        }
}

std::vector<Prikazyf> Candidates::marked() const
{
    std::vector<qint64> places;
    std::vector<Prikazyf> rows;
    readMarked(places, rows);
    return rows;
}

std::vector<Prikazyf> Candidates::marked(std::vector<RecordNumber>& invoices) const
{
    std::vector<qint64> places;
    std::vector<Prikazyf> rows;
    readMarked(places, rows);
    invoices.clear();
    for (std::size_t each = 0; each < places.size(); ++each)
        invoices.push_back(rows[each].rucni ? 0 : register_[places[each]]);
    return rows;
}

std::vector<qint64> Candidates::takeBackChanged()
{
    std::vector<qint64> places;
    std::vector<Prikazyf> held;
    readMarked(places, held);
    // What each marked register invoice offers now, as the list counts it, and to which account, by its record number;
    // one that is no longer to be ordered is missing. Only these are read: the rows of the few that have changed are
    // read after.
    struct Offered {
        QString id;
        Decimal open;
        QString account;
    };
    std::map<RecordNumber, Offered> inRegister;
    std::vector<RecordNumber> recnos;
    std::vector<QString> codes;
    for (std::size_t each = 0; each < places.size(); ++each) {
        if (held[each].rucni)
            codes.push_back(held[each].id);
        else
            recnos.push_back(register_[places[each]]);
    }
    for (std::size_t first = 0; first < recnos.size(); first += amountsPerRead) {
        const std::size_t count = std::min(amountsPerRead, recnos.size() - first);
        Sql read = openAmounts(*books_, count);
        for (std::size_t each = first; each < first + count; ++each)
            read.bind(qint64(recnos[each]));
        read.forEach([&](const SqlRow& row) {
            const Decimal casfa = row.get(3, Faktury::Casfa), zbyfa = row.get(4, Faktury::Zbyfa),
                          cplfa = row.get(5, Faktury::Cplfa);
            const Decimal open =
                posting::restToOrder(casfa, zbyfa, cplfa, row.get(6, Faktury::Splfa), row.get(7, Faktury::Zplfa));
            if (!posting::leftToOrder(open, zbyfa))
                return;
            // As offered() shows it: a credit note to refund with a positive amount.
            inRegister.emplace(row.integer(0),
                               Offered{row.text(1), row.text(2) == "O" ? -open : open, row.text(8).trimmed()});
        });
    }
    QHash<QString, Fakturyr> inBuffer;
    if (!codes.empty())
        for (const Fakturyr& invoice :
             books_->fakturyd.where(!Fakturyr::Cizmfa && !Fakturyr::Ulozeno && oneOf(Fakturyr::Kodfa, codes)).rows())
            if (!orderedInFull(invoice))
                inBuffer.insert(invoice.kodfa, invoice);

    std::vector<qint64> changed;
    for (std::size_t each = 0; each < places.size(); ++each) {
        const Prikazyf& row = held[each];
        const qint64 place = places[each];
        std::optional<Prikazyf> now;
        Prikazyf* listed = row.rucni ? &buffer_[place - std::ssize(register_)] : nullptr;
        // The payee's account as the list showed it: one corrected at another station since would still be paid.
        const auto shown = shownAccounts_.find(place);
        const QString account = (shown != shownAccounts_.end() ? shown->second
                                 : listed                      ? listed->uctfa
                                                               : row.uctfa)
                                    .trimmed();
        if (!row.rucni) {
            // A register row offers its open amount as CASFA.
            if (const auto found = inRegister.find(register_[place]);
                found != inRegister.end() && found->second.id == row.id) {
                if (found->second.open == row.casfa && found->second.account == account)
                    continue;
                std::vector<Prikazyf> read(1);
                const std::array<std::size_t, 1> into{0};
                readInvoices({&place, 1}, into, read);
                now = read.front();
            }
        } else if (const auto found = inBuffer.constFind(row.id); found != inBuffer.cend()) {
            // A buffer row offers its amount as CASFA, and the rest open of it as ZBYFA.
            now = offered(fromBuffer(*found));
            // Lowered to nothing or below, it is no longer to be ordered, as the list would not offer it now.
            if (now->zbyfa.sign() <= 0)
                now.reset();
            else if (now->casfa == listed->casfa && now->zbyfa == listed->zbyfa && now->uctfa.trimmed() == account)
                continue;
        }
        changed.push_back(row.cisfa);
        // One no longer to be ordered stays as the list held it, so that the user sees which it was.
        Prikazyf fresh = now.value_or(row);
        fresh.ano = "N";
        const QString freshAccount = fresh.uctfa;
        // An account that the user typed into the list stays his while the invoice's own is still the one it showed.
        if (now && now->uctfa.trimmed() == account)
            fresh.uctfa = row.uctfa;
        replace(place, std::move(fresh));
        shownAccounts_[place] = freshAccount;
        // What the list holds of a buffer invoice is what it offers now, when it is marked again.
        if (listed && now)
            *listed = *now;
    }
    return changed;
}

void Candidates::recount(std::span<const Prikazyf> marked)
{
    total_ = Decimal();
    for (const Prikazyf& row : marked)
        total_ += row.zbyfa;
}

bool coversInvoice(const Decimal& ordered, const Decimal& amount)
{
    return !ordered.isZero() && ordered.abs() >= amount.abs();
}

bool orderedInFull(const Fakturyr& invoice)
{
    return (invoice.plcfa && invoice.cplfa.isZero()) || coversInvoice(invoice.cplfa, invoice.casfa);
}

bool markable(const Prikazyf& row)
{
    return masterdata::kucet(row.uctfa);
}

bool clickMark(Prikazyf& row, QDate paymentDate)
{
    if (row.ano == "A") {
        row.ano = "N";
        return true;
    }
    if (!markable(row))
        return false;
    row.ano = "A";
    row.splfa = paymentDate;
    return true;
}

void typeMark(Prikazyf& row, const QString& letter)
{
    row.ano = letter.toUpper() == "A" ? "A" : "N";
}

} // namespace obrix::payorders

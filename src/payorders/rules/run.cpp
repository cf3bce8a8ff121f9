#include "payorders/rules/run.h"

#include "framework/formats/dbf.h"
#include "payorders/rules/foreign.h"

#include "framework/values/errors.h"

#include <QDir>
#include <algorithm>
#include <cerrno>

namespace obrix::payorders {

namespace {

/// A row of the payment list from an other payment or an invoice.
template <class Row>
Uhradyo payment(const Row& row)
{
    return {.ano = "A",
            .cisfa = row.cisfa,
            .zbyfa = row.zbyfa,
            .splfa = row.splfa,
            .ad1fa = row.ad1fa,
            .uctfa = row.uctfa,
            .spefa = row.spefa,
            .konfa = row.konfa};
}

std::vector<ExportEntry> exportEntries(Books& books, bool foreign)
{
    std::vector<ExportEntry> entries;
    for (const Nastimp& row : books.nastimp.where(Nastimp::Typimp == 3).rows())
        if ((row.druhimp == 7) == foreign)
            entries.push_back({row.nazev, row.recno});
    return entries;
}

} // namespace

Query<Faktury> openInRegister(Books& books, bool foreign)
{
    const auto owed = (Faktury::Smefa == "D" && Faktury::Zbyfa > Decimal(0)) ||
                      (Faktury::Smefa == "O" && Faktury::Zbyfa < Decimal(0));
    if (foreign)
        return books.faktury.where(!Faktury::Zrufa && Faktury::Cizmfa && owed);
    return books.faktury.where(!Faktury::Plcfa && !Faktury::Zrufa && !Faktury::Cizmfa && owed);
}

void tidyOtherPayments(Books& books)
{
    const std::vector<Uhradyo> zero = books.uhradyo.where(Uhradyo::Zbyfa == Decimal(0)).rows();
    const qint64 count = books.uhradyo.all().count();
    const auto blank = [](const Uhradyo& row) { return row == Uhradyo{.recno = row.recno}; };
    // The blank row left to type into, when it is all there is, would only come back: opening need not write.
    const bool nothingToRemove = zero.empty() || (count == 1 && blank(zero[0]));
    if (nothingToRemove && count > 0 && books.uhradyo.all().withDeleted().count() == count)
        return;
    books.transaction([&] {
        for (const Uhradyo& row : books.uhradyo.where(Uhradyo::Zbyfa == Decimal(0)).rows())
            books.uhradyo.remove(row);
        books.uhradyo.pack();
        if (!books.uhradyo.all().exists())
            books.uhradyo.append({});
    });
}

PaymentRun startRun(Books& books)
{
    const Dod company = books.dod.row();
    PaymentRun run{.dat = books.station.datum};
    run.foreign = foreignCandidates(books, company);
    for (const PrikCm& row : run.foreign)
        run.foreignListed.emplace(foreignKey(row.rucni, row.id, row.zazfa), row);
    run.invoices = Candidates(books, company);
    recount(run, books.uhradyo.rows());
    run.poleexp = {{"Tisk příkazů k úhradě", 0}};
    for (const ExportEntry& entry : exportEntries(books, false))
        run.poleexp.push_back(entry);
    run.poleexp2 = exportEntries(books, true);
    if (run.poleexp2.empty())
        run.poleexp2 = {{"Není zadán", 0}};
    run.nexport = run.poleexp.size() > 1 ? 2 : 1;
    run.nexport2 = 1;
    return run;
}

void recount(PaymentRun& run, const std::vector<Uhradyo>& others)
{
    run.sumfakt = run.invoices.total();
    run.sumost = Decimal();
    for (const Uhradyo& row : others)
        run.sumost += row.zbyfa;
}

std::vector<Uhradyo> paymentList(PaymentRun& run, const std::vector<Uhradyo>& others)
{
    std::vector<Uhradyo> list;
    for (const Uhradyo& other : others)
        if (!other.zbyfa.isZero())
            list.push_back(payment(other));
    const std::vector<Prikazyf> marked = run.invoices.marked();
    for (const Prikazyf& row : marked) {
        // An amount typed down to nothing orders nothing, as an other payment of nothing does.
        if (row.zbyfa.isZero())
            continue;
        list.push_back(payment(row));
        list.back().drufa = row.drufa;
        list.back().sbofa = row.sbofa;
    }
    run.invoices.recount(marked);
    recount(run, others);
    return list;
}

namespace {

Lock lockFound(AnyTable& table, RecordNumber recno, qint64 number)
{
    try {
        return table.lockRecord(recno);
    } catch (const Refusal&) {
        throw Refusal("Fakturu " + QString::number(number) +
                          " právě upravuje jiná stanice. Příkazy nebyly vytvořeny, zkuste to prosím znovu.",
                      Refusal::Style::Stop);
    }
}

} // namespace

Lock lockInvoice(Books& books, bool buffer, const QString& key, RecordNumber recno)
{
    if (buffer) {
        const auto invoice = books.fakturyd.find(Fakturyr::Kodfa == key);
        return invoice ? lockFound(books.fakturyd, invoice->recno, invoice->cisfa) : Lock();
    }
    // The register keeps a removed invoice's record, hidden, for as long as the run is open.
    const Faktury invoice = books.faktury.read(recno);
    return invoice.deleted || invoice.id != key ? Lock() : lockFound(books.faktury, recno, invoice.cisfa);
}

Refusal changedMeanwhile(const QStringList& numbers)
{
    return Refusal(numbers.size() == 1
                       ? "Faktura " + numbers.front() +
                             " se mezitím změnila, její označení bylo zrušeno. Příkazy nebyly vytvořeny."
                       : "Faktury " + numbers.join(", ") +
                             " se mezitím změnily, jejich označení bylo zrušeno. Příkazy nebyly vytvořeny.",
                   Refusal::Style::Stop);
}

std::vector<Lock> lockMarked(Books& books, PaymentRun& run)
{
    std::vector<Lock> held;
    std::vector<RecordNumber> invoices;
    const std::vector<Prikazyf> marked = run.invoices.marked(invoices);
    held.reserve(marked.size());
    for (std::size_t each = 0; each < marked.size(); ++each)
        held.push_back(marked[each].rucni ? lockInvoice(books, true, marked[each].id)
                                          : lockFound(books.faktury, invoices[each], marked[each].cisfa));
    const std::vector<qint64> changed = run.invoices.takeBackChanged();
    if (changed.empty())
        return held;
    run.sumfakt = run.invoices.total();
    QStringList numbers;
    for (const qint64 number : changed)
        numbers << QString::number(number);
    throw changedMeanwhile(numbers);
}

void recordRun(Books& books, const PaymentRun& run)
{
    books.transaction([&] {
        std::vector<RecordNumber> invoices;
        const std::vector<Prikazyf> marked = run.invoices.marked(invoices);
        for (std::size_t each = 0; each < marked.size(); ++each) {
            const Prikazyf& row = marked[each];
            // The file did not carry it, so the invoice is not ordered by it.
            if (row.zbyfa.isZero())
                continue;
            const bool whole = row.casfa == row.zbyfa;
            if (row.rucni) {
                // One ordered or stored into the register since the run began is not ordered again.
                const auto invoice = books.fakturyd.find(Fakturyr::Kodfa == row.id);
                if (!invoice || invoice->ulozeno || orderedInFull(*invoice))
                    continue;
                books.fakturyd.edit(*invoice, [&](Fakturyr& stored) {
                    if (whole) {
                        stored.plcfa = true;
                    } else {
                        stored.cplfa += row.zbyfa;
                        // The rest ordered bit by bit is ordered in full, or it would come back with nothing, or less
                        // than nothing, to pay.
                        if (coversInvoice(stored.cplfa, stored.casfa))
                            stored.plcfa = true;
                    }
                    stored.splfa = row.splfa;
                });
            } else {
                books.faktury.edit(invoices[each], [&](Faktury& stored) {
                    // One removed, ordered in full or settled since the run began, or by a row before, is not ordered
                    // again.
                    if (stored.deleted || stored.id != row.id || stored.plcfa || stored.zrufa)
                        return;
                    if (whole)
                        stored.plcfa = true;
                    else
                        stored.cplfa += stored.smefa == "D" ? row.zbyfa : -row.zbyfa;
                    if (coversInvoice(stored.cplfa, stored.casfa))
                        stored.plcfa = true;
                    stored.splfa = row.splfa;
                });
            }
        }
        books.uhradyo.zap();
    });
}

namespace {

/// The archives of a day's runs: the day, then the day and 01 to 99, and then, so that no run's archive is ever lost,
/// the day and 100 to 999. The first free name is taken by making the file, so that two stations that archive at once
/// never both take it.
QString reserveArchive(const QDir& folder, const QString& day)
{
    constexpr int lastRun = 999;
    for (int run = 0; run <= lastRun; ++run) {
        const QString name =
            run == 0 ? day + ".pkb" : day + QString::asprintf(run < 100 ? "%02d" : "%03d", run) + ".pkb";
        QFile file(folder.filePath(name));
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        // Looking the name up sets errno again.
        const int failure = errno;
        if (!file.exists())
            throw FileError(file.fileName(), "nelze vytvořit (" + systemReason(failure) + ").");
    }
    throw FileError(folder.path(), "obsahuje již archivy " + QString::number(lastRun + 1) +
                                       " příkazů tohoto dne, další archiv se neuloží.");
}

void writeArchiveRows(const QString& path, const PaymentRun& run, const std::vector<Uhradyo>& others)
{
    std::vector<Zalprik> rows;
    const auto add = [&](const auto& row) {
        rows.push_back({.cisfa = row.cisfa,
                        .casfa = row.casfa,
                        .zbyfa = row.zbyfa,
                        .datfa = row.datfa,
                        .ad1fa = row.ad1fa,
                        .ad2fa = row.ad2fa,
                        .uctfa = row.uctfa,
                        .spefa = row.spefa,
                        .konfa = row.konfa});
    };
    for (const Prikazyf& row : run.invoices.marked())
        if (!row.zbyfa.isZero())
            add(row);
    for (const Uhradyo& row : others)
        if (!row.zbyfa.isZero())
            add(row);
    formats::DbfWriter writer(path, Zalprik::structure().fields());
    for (const Zalprik& row : rows) {
        std::vector<Value> values;
        values.reserve(Zalprik::structure().fields().size());
        for (int field = 0; field < static_cast<int>(Zalprik::structure().fields().size()); ++field)
            values.push_back(Zalprik::structure().get(&row, field));
        writer.append(values);
    }
    writer.commit();
}

} // namespace

QString writeArchive(Books& books, const PaymentRun& run, const std::vector<Uhradyo>& others)
{
    const QDir start(books.station.startFolder);
    if (!start.exists("#PRIKAZY") && !start.mkdir("#PRIKAZY"))
        throw FileError(start.filePath("#PRIKAZY"), "nelze vytvořit.");
    const QDir folder(start.filePath("#PRIKAZY"));
    const QString path = reserveArchive(folder, books.station.clock.today().toString("yyMMdd"));
    try {
        writeArchiveRows(path, run, others);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
}

} // namespace obrix::payorders

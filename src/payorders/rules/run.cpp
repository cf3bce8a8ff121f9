#include "payorders/rules/run.h"

#include "framework/formats/dbf.h"
#include "masterdata/rules/bank_account.h"
#include "payorders/rules/foreign.h"

#include "framework/values/errors.h"

#include <QDir>

namespace obrix::payorders {

namespace {

template <class Invoice>
Prikazyf offered(const Invoice& invoice, const QString& id, bool buffer, const Decimal& casfa, const Decimal& zbyfa)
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

Prikazyf fromRegister(const OpenInvoice& invoice)
{
    const Decimal open = invoice.cplfa.isZero() ? invoice.zbyfa : invoice.casfa - invoice.cplfa;
    return offered(invoice, invoice.id, false, open, open);
}

Prikazyf fromBuffer(const Fakturyr& invoice)
{
    const bool partly = invoice.plcfa || !invoice.cplfa.isZero();
    return offered(invoice, invoice.kodfa, true, invoice.casfa, partly ? invoice.casfa - invoice.cplfa : invoice.casfa);
}

/// Whether the buffer invoice has been ordered to its last haléř.
bool orderedInFull(const Fakturyr& invoice)
{
    return invoice.plcfa && (invoice.cplfa.isZero() || invoice.cplfa == invoice.casfa);
}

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

std::vector<Prikazyf> domesticCandidates(Books& books, const Dod& company)
{
    std::vector<Prikazyf> rows;
    const auto open = openInRegister(books, false);
    const auto inOrder = company.prik_tne ? open : open.orderBy(Faktury::Datfa);
    for (const OpenInvoice& invoice : inOrder.rowsAs<OpenInvoice>())
        rows.push_back(fromRegister(invoice));
    if (company.dplruc) {
        // A buffer row that has been stored lies in the register already.
        std::vector<Fakturyr> buffer = books.fakturyd.where(!Fakturyr::Cizmfa && !Fakturyr::Ulozeno).rows();
        std::erase_if(buffer, orderedInFull);
        if (company.prik_tne)
            std::ranges::reverse(buffer);
        else
            std::ranges::stable_sort(buffer, {}, &Fakturyr::datfa);
        for (const Fakturyr& invoice : buffer)
            rows.push_back(fromBuffer(invoice));
    }
    std::map<QString, int> symbols;
    for (const Drufakt& type : books.drufakt.rows())
        symbols.emplace(type.drufa, type.konfa);
    for (Prikazyf& row : rows) {
        if (row.smefa == "O") {
            row.zbyfa = -row.zbyfa;
            row.casfa = -row.casfa;
        }
        const auto found = symbols.find(row.drufa);
        row.konfa = found == symbols.end() ? 0 : found->second;
        if (company.dplfa == "A")
            row.ano = "A";
    }
    return rows;
}

void tidyOtherPayments(Books& books)
{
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
    run.invoices = domesticCandidates(books, company);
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

bool markable(const Prikazyf& row)
{
    return masterdata::kucet(row.uctfa);
}

bool clickMark(PaymentRun& run, Prikazyf& row)
{
    if (row.ano == "A") {
        row.ano = "N";
        run.sumfakt -= row.zbyfa;
        return true;
    }
    if (!markable(row))
        return false;
    row.ano = "A";
    row.splfa = run.dat;
    run.sumfakt += row.zbyfa;
    return true;
}

void typeMark(PaymentRun& run, Prikazyf& row, const QString& letter)
{
    const bool was = row.ano == "A";
    row.ano = letter.toUpper() == "A" ? "A" : "N";
    const bool is = row.ano == "A";
    if (was != is)
        run.sumfakt += is ? row.zbyfa : -row.zbyfa;
}

void recount(PaymentRun& run, const std::vector<Uhradyo>& others)
{
    run.sumfakt = run.sumost = Decimal();
    for (const Prikazyf& row : run.invoices)
        if (row.ano == "A")
            run.sumfakt += row.zbyfa;
    for (const Uhradyo& row : others)
        run.sumost += row.zbyfa;
}

std::vector<Uhradyo> paymentList(PaymentRun& run, const std::vector<Uhradyo>& others)
{
    std::vector<Uhradyo> list;
    for (const Uhradyo& other : others)
        if (!other.zbyfa.isZero())
            list.push_back(payment(other));
    for (const Prikazyf& row : run.invoices)
        if (row.ano == "A") {
            list.push_back(payment(row));
            list.back().drufa = row.drufa;
            list.back().sbofa = row.sbofa;
        }
    recount(run, others);
    return list;
}

void recordRun(Books& books, const PaymentRun& run)
{
    books.transaction([&] {
        for (const Prikazyf& row : run.invoices) {
            if (row.ano != "A")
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
                        // The rest ordered bit by bit is ordered in full, or it would come back with nothing to pay.
                        if (stored.cplfa == stored.casfa)
                            stored.plcfa = true;
                    }
                    stored.splfa = row.splfa;
                });
            } else {
                const auto invoice = books.faktury.find(Faktury::Id == row.id);
                if (!invoice || invoice->plcfa || invoice->zrufa)
                    continue;
                books.faktury.edit(*invoice, [&](Faktury& stored) {
                    if (whole)
                        stored.plcfa = true;
                    else
                        stored.cplfa += stored.smefa == "D" ? row.zbyfa : -row.zbyfa;
                    stored.splfa = row.splfa;
                });
            }
        }
        books.uhradyo.zap();
    });
}

QString writeArchive(Books& books, const PaymentRun& run, const std::vector<Uhradyo>& others)
{
    const QDir start(books.station.startFolder);
    if (!start.exists("#PRIKAZY") && !start.mkdir("#PRIKAZY"))
        throw FileError(start.filePath("#PRIKAZY"), "nelze vytvořit.");
    const QDir folder(start.filePath("#PRIKAZY"));
    const QString day = books.station.clock.today().toString("yyMMdd");
    QString name = day + ".pkb";
    for (int next = 1; folder.exists(name) && next <= 99; ++next)
        name = day + QString::asprintf("%02d", next) + ".pkb";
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
    for (const Prikazyf& row : run.invoices)
        if (row.ano == "A")
            add(row);
    for (const Uhradyo& row : others)
        if (!row.zbyfa.isZero())
            add(row);
    const QString path = folder.filePath(name);
    formats::DbfWriter writer(path, Zalprik::structure().fields());
    for (const Zalprik& row : rows) {
        std::vector<Value> values;
        values.reserve(Zalprik::structure().fields().size());
        for (int field = 0; field < static_cast<int>(Zalprik::structure().fields().size()); ++field)
            values.push_back(Zalprik::structure().get(&row, field));
        writer.append(values);
    }
    writer.commit();
    return path;
}

} // namespace obrix::payorders

/*
 * Keeps the reverse-charge records of invoices and finds those that still lie in last year's
 * folder. Records are tied to an invoice by its ID together with the invoice mark, and reading and
 * storing both go through recordsOf. Last year's books are opened read-only for a single call, and
 * their records count when the invoice here still qualifies and has none of its own. A blank ID
 * matches nothing anywhere.
 */
#include "posting/rules/reverse_charge.h"

#include "masterdata/rules/previous_years.h"
#include "posting/rules/other_year.h"

#include <QFileInfo>
#include <set>

namespace obrix::posting {

namespace {

constexpr auto invoiceMark = "F";

bool isBlank(const QString& id)
{
    return id.trimmed().isEmpty();
}

std::vector<PdpZaz> recordsOf(const Table<PdpZaz>& table, const QString& id)
{
    if (isBlank(id))
        return {};
    return table.where(PdpZaz::Did == id && PdpZaz::Druh == invoiceMark).rows();
}

/// Last year's books, read-only, when the company settings name a folder of a company other than this one that keeps
/// reverse-charge records.
std::unique_ptr<Books> lastYearsBooks(Books& books)
{
    const auto folder = masterdata::lastYearFolder(books);
    if (!folder || !holdsCompany(books.station, *folder))
        return nullptr;
    auto lastYear = std::make_unique<Books>(books.zq, *folder, Access::ReadOnly);
    // The settings may lead back to this company's own folder by another path, so the resolved
    // paths are compared. Otherwise this year's records would pass for last year's.
    if (!lastYear->pdp_zaz.exists() ||
        QFileInfo(lastYear->folder).canonicalFilePath() == QFileInfo(books.folder).canonicalFilePath())
        return nullptr;
    return lastYear;
}

bool takesLastYearsRecords(Books& books, const std::optional<Faktury>& invoice)
{
    // An invoice that was not found arrives as an empty optional and takes no records.
    return invoice && !isBlank(invoice->id) && invoice->pdp_ano && isReverseCharge(books, invoice->dddfa);
}

} // namespace

bool isReverseCharge(Books& books, const QString& kind)
{
    const auto row = books.dandok.find(Dandok::Drudd == kind);
    return row && row->pdp_ano;
}

QString supplyText(const PdpCis& supply)
{
    return supply.nazev.trimmed() + " (" + supply.kod_pln.trimmed() + ")";
}

ReverseChargeLines reverseChargeLinesOf(const Table<PdpZaz>& table, const QString& id)
{
    ReverseChargeLines lines;
    for (const PdpZaz& record : recordsOf(table, id))
        lines.push_back({record.id_pln, record.zaklad, record.mnozst});
    return lines;
}

bool storeReverseChargeLines(Table<PdpZaz>& table, const QString& id, const ReverseChargeLines& lines)
{
    const bool writes = std::ranges::any_of(
        lines, [](const ReverseChargeLine& line) { return !line.base.isZero() || !line.quantity.isZero(); });
    if (isBlank(id)) {
        if (writes)
            throw Refusal("Doklad nemá ID, záznamy režimu přenesení daňové povinnosti k němu nelze uložit.");
        return false;
    }
    std::size_t written = 0;
    table.transaction([&] {
        // Read inside the transaction, so that the rows written over are the current ones. With
        // three stored records and two lines that have a base or a quantity, the first two records
        // are updated and the third is removed; with four such lines, three are updated and one is
        // appended.
        const auto stored = recordsOf(table, id);
        for (const ReverseChargeLine& line : lines) {
            if (line.base.isZero() && line.quantity.isZero())
                continue;
            const bool reuses = written < stored.size();
            // A reused record keeps its remaining fields, while a new one needs the mark and the
            // ID, or recordsOf would not find it again.
            PdpZaz record = reuses ? stored[written] : PdpZaz{.druh = invoiceMark, .did = id};
            record.id_pln = line.id_pln;
            record.zaklad = line.base.toScaled(0);
            record.mnozst = line.quantity.toScaled(0);
            reuses ? table.update(stored[written], record) : table.append(record);
            ++written;
        }
        for (std::size_t spare = written; spare < stored.size(); ++spare)
            table.remove(stored[spare]);
    });
    return written > 0;
}

std::vector<PdpZaz> lastYearsReverseChargeRecords(Books& books, const std::vector<PdpZaz>& here)
{
    const auto lastYear = lastYearsBooks(books);
    if (!lastYear)
        return {};
    // Holds the IDs recorded here and no others, so several records that last year keeps for one
    // invoice all stay in the result.
    std::set<QString> recorded;
    for (const PdpZaz& record : here)
        recorded.insert(record.did);
    std::vector<PdpZaz> records = lastYear->pdp_zaz.where(PdpZaz::Druh == invoiceMark).rows();
    // The invoice is looked up in this year's books, and comes last because the two tests before
    // it need no query.
    std::erase_if(records, [&](const PdpZaz& record) {
        return isBlank(record.did) || recorded.contains(record.did) ||
               !takesLastYearsRecords(books, books.faktury.find(Faktury::Id == record.did));
    });
    return records;
}

ReverseChargeLines lastYearsReverseChargeLines(Books& books, const Faktury& invoice)
{
    // Tested before last year's books are opened, so an invoice that cannot use them does not cost
    // the opening.
    if (!takesLastYearsRecords(books, invoice) || !recordsOf(books.pdp_zaz, invoice.id).empty())
        return {};
    const auto lastYear = lastYearsBooks(books);
    return lastYear ? reverseChargeLinesOf(lastYear->pdp_zaz, invoice.id) : ReverseChargeLines();
}

} // namespace obrix::posting

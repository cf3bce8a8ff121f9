#include "invoices/rules/taken_invoices.h"

#include "framework/values/errors.h"
#include "posting/rules/other_year.h"

#include <algorithm>

namespace obrix::invoices {

namespace {

/// So many IDs are looked for in one read of the register.
constexpr std::size_t idsPerRead = 500;

Table<TakenInvoice> takenTable(Books& books)
{
    return books.use<TakenInvoice>("TAKEN_INVOICES");
}

QString bufferName(const Buffer& buffer)
{
    return buffer.rows.name().toUpper();
}

/// The link codes of the rows that wait in the buffer.
std::set<QString> waitingCodes(const Buffer& buffer)
{
    std::set<QString> codes;
    buffer.rows.all().forEachAs<BufferCode>([&](const BufferCode& row) { codes.insert(row.kodfa.trimmed()); });
    return codes;
}

/// The records of the buffer of that name whose row waits, or waited until it was deleted: the stored ones, which
/// pile up with each file read, are passed over by the index.
Query<TakenInvoice> unstoredOf(Books& books, const QString& buffer)
{
    return takenTable(books).where(TakenInvoice::Buffer == buffer && TakenInvoice::Id == "");
}

} // namespace

QString SourceRows::add(QByteArrayView row)
{
    return QString::fromLatin1(rows_.add(row).toHex());
}

QString SourceRows::add(std::span<const Value> values)
{
    QByteArray bytes;
    for (const Value& value : values) {
        QString text = value.toString();
        if (value.is<QString>())
            while (text.endsWith(u' '))
                text.chop(1);
        bytes += text.toUtf8();
        bytes += '\x1f';
    }
    return add(bytes);
}

QString fingerprintOfRow(SourceRows& rows, const Fakturyr& row)
{
    // The sender's selection mark comes with a row that it sent as marked, and not when it sends all rows: the row
    // is known as unmarked either way.
    Fakturyr invoice = row;
    invoice.vyber = false;
    const Structure& structure = Fakturyr::structure();
    std::vector<Value> values;
    for (int field = 0; field < std::ssize(structure.fields()); ++field)
        if (structure.fields()[field].name != "KODFA")
            values.push_back(structure.get(&invoice, field));
    return rows.add(values);
}

TakenInvoices takenInvoices(Books& books, const Buffer& buffer, const std::vector<QString>& fingerprints)
{
    TakenInvoices taken;
    if (fingerprints.empty())
        return taken;
    // Made at the first record: most books have none for a buffer.
    std::optional<std::set<QString>> waiting;
    const auto isWaiting = [&](const QString& code) {
        if (!waiting)
            waiting = waitingCodes(buffer);
        return waiting->contains(code);
    };
    // A record whose row was deleted from the buffer unstored, or whose invoice the register holds no more, counts no
    // more: the file may bring that invoice again. Only the records of the file's own rows are read, so that the
    // records of all earlier files cost nothing.
    const auto collect = [&](Books& year) {
        const Table<TakenInvoice> table = takenTable(year);
        // Books that never read a file have no record, and the look-up by the file's many fingerprints is spared.
        if (!table.exists() || !table.all().exists())
            return;
        std::vector<TakenInvoiceKey> stored;
        table.where(TakenInvoice::Buffer == bufferName(buffer) && oneOf(TakenInvoice::Sha256, fingerprints))
            .forEachAs<TakenInvoiceKey>([&](const TakenInvoiceKey& record) {
                if (!record.id.trimmed().isEmpty()) {
                    stored.push_back(record);
                } else if (isWaiting(record.kodfa.trimmed())) {
                    taken.codes.insert(record.kodfa.trimmed());
                    taken.fingerprints.insert(record.sha256);
                }
            });
        std::set<QString> held;
        for (std::size_t from = 0; from < stored.size(); from += idsPerRead) {
            std::vector<QString> some;
            for (std::size_t at = from; at < std::min(stored.size(), from + idsPerRead); ++at)
                some.push_back(stored[at].id.trimmed());
            year.faktury.where(oneOf(Faktury::Id, some)).forEachAs<RegisterId>([&](const RegisterId& invoice) {
                held.insert(invoice.id.trimmed());
            });
        }
        for (const TakenInvoiceKey& record : stored)
            if (held.contains(record.id.trimmed())) {
                taken.ids.insert(record.id.trimmed());
                taken.fingerprints.insert(record.sha256);
            }
    };
    collect(books);
    // A file of late December is often read again in January, in the new year's folder, which the year transfer made
    // without these records; the rows that waited came over into its buffer under their codes.
    if (const auto lastYear = posting::openLastYear(books); lastYear && lastYear->faktury.exists())
        collect(*lastYear);
    return taken;
}

void prepareTakenInvoices(Books& books)
{
    const Table<TakenInvoice> table = takenTable(books);
    const std::vector<Index> indexes = indexesOf(TakenInvoice::structure());
    if (!table.exists()) {
        books.station.store.create(books.folder, table.name(), TakenInvoice::structure().fields(), indexes);
        return;
    }
    // Books of an older version have the table without its indexes. While another station reads or imports, it
    // gets them at a later import; this one goes on without them, only slower.
    try {
        books.station.store.upgradeIndexes(books.folder, table.name(), indexes);
    } catch (const Refusal&) {
    }
}

void recordTaken(Books& books, const Buffer& buffer, const QString& path, const std::vector<Fakturyr>& rows,
                 const std::vector<QString>& fingerprints)
{
    ensure(rows.size() == fingerprints.size(), "each row taken has its fingerprint");
    Table<TakenInvoice> table = takenTable(books);
    const std::vector<BufferCode> unstored = unstoredOf(books, bufferName(buffer)).rowsAs<BufferCode>();
    if (!unstored.empty()) {
        const std::set<QString> waiting = waitingCodes(buffer);
        for (const BufferCode& record : unstored)
            if (!waiting.contains(record.kodfa.trimmed()))
                table.remove(record.recno);
    }
    const QString name = bufferName(buffer), file = path.left(254);
    std::vector<TakenInvoice> records;
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        records.push_back({.sha256 = fingerprints[i],
                           .buffer = name,
                           .kodfa = rows[i].kodfa,
                           .soubor = file,
                           .datum = books.station.datum,
                           .uzivatel = books.station.uz_cislo});
    // In the order of their fingerprints each record's index entry lands beside the one before it, so that the index
    // of a large table is gone through once from end to end instead of at random.
    std::ranges::sort(records, {}, &TakenInvoice::sha256);
    table.appendAll(records);
}

std::unique_ptr<Books> prepareStoredRecords(Books& books, const Buffer& buffer)
{
    std::unique_ptr<Books> lastYear = posting::openLastYear(books);
    if (!lastYear || !takenTable(*lastYear).exists())
        return nullptr;
    if (!takenTable(books).exists()) {
        if (!takenTable(*lastYear).where(TakenInvoice::Buffer == bufferName(buffer)).exists())
            return nullptr;
        prepareTakenInvoices(books);
    }
    return lastYear;
}

void recordStored(Books& books, const Buffer& buffer, const std::map<QString, QString>& idsOfCodes, Books* lastYear)
{
    Table<TakenInvoice> table = takenTable(books);
    if (idsOfCodes.empty() || !table.exists())
        return;
    std::map<QString, QString> unrecorded = idsOfCodes;
    // Only a record that waits for its row can be the row's: a stored one belongs to an invoice of the register.
    const auto waitingFor = [&](Books& year) {
        std::vector<QString> codes;
        codes.reserve(unrecorded.size());
        for (const auto& [code, id] : unrecorded)
            codes.push_back(code);
        return unstoredOf(year, bufferName(buffer)).where(oneOf(TakenInvoice::Kodfa, codes)).rows();
    };
    for (const TakenInvoice& record : waitingFor(books))
        if (const auto found = unrecorded.find(record.kodfa.trimmed()); found != unrecorded.end()) {
            table.edit(record, [&](TakenInvoice& stored) { stored.id = found->second; });
            unrecorded.erase(found);
        }
    if (!lastYear || unrecorded.empty() || !takenTable(*lastYear).exists())
        return;
    // A row that waited at the year's end came over into this year's buffer under its code, while its record stayed
    // behind: the record comes over with the invoice, which last year's register never holds.
    std::vector<TakenInvoice> carried;
    for (TakenInvoice record : waitingFor(*lastYear))
        if (const auto found = unrecorded.find(record.kodfa.trimmed()); found != unrecorded.end()) {
            record.id = found->second;
            carried.push_back(std::move(record));
            unrecorded.erase(found);
        }
    table.appendAll(carried);
}

} // namespace obrix::invoices

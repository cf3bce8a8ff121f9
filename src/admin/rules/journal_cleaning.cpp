#include "admin/rules/journal_cleaning.h"

#include "framework/data/document_keys.h"
#include "framework/store/sql.h"

#include <QSet>

namespace obrix::admin {
namespace {

/// The live documents that journal lines may name, by ID and by key.
struct Documents {
    QSet<QString> cash, bank, invoices;
    DocumentKeys cashKeys, bankKeys, invoiceKeys;
    QSet<QString> internal;

    explicit Documents(Books& books)
    {
        books.pokladna.all().forEach([&](const Pokladna& document) {
            cash.insert(document.id.trimmed());
            cashKeys.add(document);
        });
        books.platby.all().forEach([&](const Platby& item) {
            bank.insert(item.id.trimmed());
            bankKeys.add(item);
        });
        books.faktury.all().forEach([&](const Faktury& invoice) {
            invoices.insert(invoice.id.trimmed());
            invoiceKeys.add(invoice);
        });
        books.idoklady.all().forEach([&](const Idoklady& header) { internal.insert(header.id.trimmed()); });
    }

    /// A line names its document by ID; one written without an ID is found by the document's key instead.
    static bool exists(const QSet<QString>& ids, const DocumentKeys& keys, const QString& id, const QString& key)
    {
        const QString trimmed = id.trimmed();
        return trimmed.isEmpty() ? keys.find(key).has_value() : ids.contains(trimmed);
    }
};

/// The document that decides whether a line has lost its own: the line's, or for other lines the invoice that it
/// settles. Empty for a line that names neither.
enum class Judge { Own, Counter, None };

Judge judgeOf(const Hlaknif& line)
{
    const QString type = line.dtyp.trimmed(), counter = line.styp.trimmed();
    if (type.startsWith(u'P') || type.startsWith(u'B') || type.startsWith(u'F'))
        return Judge::Own;
    return counter.startsWith(u'F') ? Judge::Counter : Judge::None;
}

bool isOrphan(const Documents& documents, const Hlaknif& line)
{
    const QString type = line.dtyp.trimmed();
    switch (judgeOf(line)) {
    case Judge::Own: {
        const QString key = documentKey(line);
        if (type.startsWith(u'P'))
            return !Documents::exists(documents.cash, documents.cashKeys, line.did, key);
        if (type.startsWith(u'B'))
            return !Documents::exists(documents.bank, documents.bankKeys, line.did, key);
        return !Documents::exists(documents.invoices, documents.invoiceKeys, line.did, key);
    }
    case Judge::Counter:
        return !Documents::exists(documents.invoices, documents.invoiceKeys, line.sid,
                                  documentKey(line.styp, line.sobdobi, line.sdruh, line.sintcis));
    case Judge::None:
        return true;
    }
    return true;
}

bool isOrphan(const Documents& documents, const Kniha& line)
{
    return !documents.internal.contains(line.did.trimmed());
}

bool isOrphan(const Documents& documents, const DaneId& record)
{
    return !documents.internal.contains(record.id_idokl.trimmed());
}

/// The record numbers of the journal's orphans. Only the fields that decide are read, in one pass.
std::vector<RecordNumber> orphanJournalRecords(Books& books, const Documents& documents)
{
    std::vector<RecordNumber> found;
    Sql("SELECT recno, DTYP, DOBDOBI, DDRUH, DINTCIS, DID, STYP, SOBDOBI, SDRUH, SINTCIS, SID FROM lines ORDER BY "
        "recno")
        .with("lines", books.hlaknif.all())
        .forEach([&](const SqlRow& row) {
            const Hlaknif line{.dtyp = row.text(1),
                               .ddruh = row.text(3),
                               .dobdobi = row.get(2, Hlaknif::Dobdobi),
                               .dintcis = row.get(4, Hlaknif::Dintcis),
                               .did = row.text(5),
                               .styp = row.text(6),
                               .sdruh = row.text(8),
                               .sobdobi = row.get(7, Hlaknif::Sobdobi),
                               .sintcis = row.get(9, Hlaknif::Sintcis),
                               .sid = row.text(10)};
            if (isOrphan(documents, line))
                found.push_back(row.integer(0));
        });
    return found;
}

OrphanLine listed(const Hlaknif& line)
{
    const bool byCounter = judgeOf(line) == Judge::Counter;
    const QString type = byCounter ? line.styp : line.dtyp, kind = byCounter ? line.sdruh : line.ddruh;
    const qint64 number = byCounter ? line.sintcis : line.dintcis;
    const QString description =
        type.trimmed() + "-" + kind.trimmed() + "-" + QString::number(number) + "-" + line.pozn.trimmed();
    return {.doklad = description.left(20),
            .obdobi = line.obdobi,
            .datum = line.dat,
            .ucet = line.ucet,
            .str = line.str,
            .md = line.md,
            .dal = line.dal,
            .dtyp = type,
            .ddruh = kind,
            .did = byCounter ? line.sid : line.did,
            .zaznam = line.recno,
            .kniha = false};
}

OrphanLine listed(const Kniha& line)
{
    return {.doklad = ("kniha-" + line.ddruh.trimmed() + "-" + QString::number(line.doklad)).left(20),
            .obdobi = line.obdobi,
            .datum = line.dat,
            .ucet = line.ucet,
            .str = line.str,
            .md = line.md,
            .dal = line.dal,
            .dtyp = line.dtyp,
            .ddruh = line.ddruh,
            .did = line.did,
            .zaznam = line.recno,
            .kniha = true};
}

void openAll(Books& books)
{
    books.open(books.faktury, books.pokladna, books.platby, books.hlaknif, books.idoklady, books.kniha, books.dane_id);
}

} // namespace

std::vector<OrphanLine> orphanLines(Books& books)
{
    openAll(books);
    std::vector<OrphanLine> lines;
    books.station.store.reading(books.folder, [&] {
        const Documents documents(books);
        for (const RecordNumber recno : orphanJournalRecords(books, documents))
            lines.push_back(listed(books.hlaknif.read(recno)));
        books.kniha.all().forEach([&](const Kniha& line) {
            if (isOrphan(documents, line))
                lines.push_back(listed(line));
        });
    });
    return lines;
}

int deleteOrphanLines(Books& books, const std::vector<OrphanLine>& lines)
{
    openAll(books);
    return books.transaction([&] {
        const Documents documents(books);
        int deleted = 0;
        // Nothing renumbers the tables while they are open here, so each listed line is still under its number.
        for (const OrphanLine& listedLine : lines) {
            const auto remove = [&](auto& table) {
                const auto line = table.read(listedLine.zaznam);
                if (line.deleted || !isOrphan(documents, line))
                    return;
                table.remove(line);
                ++deleted;
            };
            listedLine.kniha ? remove(books.kniha) : remove(books.hlaknif);
        }
        return deleted;
    });
}

std::vector<OrphanVat> orphanVatRecords(Books& books)
{
    openAll(books);
    std::vector<OrphanVat> records;
    books.station.store.reading(books.folder, [&] {
        const Documents documents(books);
        books.dane_id.all().forEach([&](const DaneId& record) {
            if (isOrphan(documents, record))
                records.push_back({.obdobi = record.obdobi,
                                   .duzp = record.duzp,
                                   .cisdd = record.cisdd,
                                   .popisdd = record.popisdd.left(20),
                                   .casdd0 = record.casdd0,
                                   .casdd1 = record.casdd1,
                                   .casdd2 = record.casdd2,
                                   .dandd1 = record.dandd1,
                                   .dandd2 = record.dandd2,
                                   .id = record.id,
                                   .id_idokl = record.id_idokl,
                                   .zaznam = record.recno});
        });
    });
    return records;
}

int deleteOrphanVatRecords(Books& books, const std::vector<OrphanVat>& records)
{
    openAll(books);
    return books.transaction([&] {
        const Documents documents(books);
        int deleted = 0;
        for (const OrphanVat& listedRecord : records) {
            const DaneId record = books.dane_id.read(listedRecord.zaznam);
            if (record.deleted || record.id != listedRecord.id || !isOrphan(documents, record))
                continue;
            books.dane_id.remove(record);
            ++deleted;
        }
        return deleted;
    });
}

} // namespace obrix::admin

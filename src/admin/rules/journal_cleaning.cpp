#include "admin/rules/journal_cleaning.h"

#include "framework/data/document_keys.h"
#include "framework/store/sql.h"

#include <QSet>

namespace obrix::admin {
namespace {

/// The IDs of a table's live documents, read from its index alone.
template <class Document>
QSet<QString> idsOf(const Table<Document>& documents)
{
    QSet<QString> ids;
    Sql("SELECT ID FROM documents").with("documents", documents.all()).forEach([&](const SqlRow& row) {
        ids.insert(row.text(0).trimmed());
    });
    return ids;
}

/// The live documents that journal lines may name, by ID, and by key for lines written before documents had IDs.
class Documents {
public:
    explicit Documents(Books& books)
        : cash(idsOf(books.pokladna)), bank(idsOf(books.platby)), invoices(idsOf(books.faktury)),
          internal(idsOf(books.idoklady)), books_(books)
    {}

    const QSet<QString> cash, bank, invoices, internal;

    /// The keys are read only once a line asks for one.
    const DocumentKeys& cashKeys() const { return keys().cash; }
    const DocumentKeys& bankKeys() const { return keys().bank; }
    const DocumentKeys& invoiceKeys() const { return keys().invoices; }

    /// A line names its document by ID; one written without an ID is found by the document's key instead.
    static bool exists(const QSet<QString>& ids, const std::function<const DocumentKeys&()>& keys, const QString& id,
                       const QString& key)
    {
        const QString trimmed = id.trimmed();
        return trimmed.isEmpty() ? keys().find(key).has_value() : ids.contains(trimmed);
    }

private:
    struct Keys {
        DocumentKeys cash, bank, invoices;
    };

    const Keys& keys() const
    {
        if (!keys_) {
            keys_.emplace();
            Sql("SELECT CASPOP, OBDPO, OZNPO, CVUPO FROM documents")
                .with("documents", books_.pokladna.all())
                .forEach([&](const SqlRow& row) {
                    keys_->cash.add(documentKey(Pokladna{.obdpo = row.get(1, Pokladna::Obdpo),
                                                         .cvupo = row.get(3, Pokladna::Cvupo),
                                                         .oznpo = row.text(2),
                                                         .caspop = row.get(0, Pokladna::Caspop)}),
                                    {});
                });
            Sql("SELECT CASPL, OBDPL, BANPL, CVUPL FROM documents")
                .with("documents", books_.platby.all())
                .forEach([&](const SqlRow& row) {
                    keys_->bank.add(documentKey(Platby{.obdpl = row.get(1, Platby::Obdpl),
                                                       .banpl = row.text(2),
                                                       .cvupl = row.get(3, Platby::Cvupl),
                                                       .caspl = row.get(0, Platby::Caspl)}),
                                    {});
                });
            Sql("SELECT SMEFA, OBDFA, DRUFA, SBOFA FROM documents")
                .with("documents", books_.faktury.all())
                .forEach([&](const SqlRow& row) {
                    keys_->invoices.add(documentKey(Faktury{.obdfa = row.get(1, Faktury::Obdfa),
                                                            .sbofa = row.get(3, Faktury::Sbofa),
                                                            .drufa = row.text(2),
                                                            .smefa = row.text(0)}),
                                        {});
                });
        }
        return *keys_;
    }

    Books& books_;
    mutable std::optional<Keys> keys_;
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
            return !Documents::exists(
                documents.cash, [&]() -> auto& { return documents.cashKeys(); }, line.did, key);
        if (type.startsWith(u'B'))
            return !Documents::exists(
                documents.bank, [&]() -> auto& { return documents.bankKeys(); }, line.did, key);
        return !Documents::exists(
            documents.invoices, [&]() -> auto& { return documents.invoiceKeys(); }, line.did, key);
    }
    case Judge::Counter:
        return !Documents::exists(
            documents.invoices, [&]() -> auto& { return documents.invoiceKeys(); }, line.sid,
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

/// The journal's orphans in record order. The lines are first counted by ID and type from their index alone; only
/// those whose ID names no live document of their type, or that are judged otherwise, are read and judged one by one.
std::vector<Hlaknif> orphanJournalLines(Books& books, const Documents& documents)
{
    std::vector<std::pair<QString, QString>> doubtful;
    Sql("SELECT DID, DTYP FROM lines GROUP BY DID, DTYP")
        .with("lines", books.hlaknif.all())
        .forEach([&](const SqlRow& row) {
            const QString id = row.text(0), type = row.text(1);
            const QString trimmedId = id.trimmed(), trimmedType = type.trimmed();
            const QSet<QString>* live = trimmedType.startsWith(u'P')   ? &documents.cash
                                        : trimmedType.startsWith(u'B') ? &documents.bank
                                        : trimmedType.startsWith(u'F') ? &documents.invoices
                                                                       : nullptr;
            if (!live || trimmedId.isEmpty() || !live->contains(trimmedId))
                doubtful.emplace_back(id, type);
        });
    std::vector<Hlaknif> found;
    for (const auto& [id, type] : doubtful)
        books.hlaknif.where(Hlaknif::Did == id && Hlaknif::Dtyp == type).forEach([&](const Hlaknif& line) {
            if (isOrphan(documents, line))
                found.push_back(line);
        });
    std::ranges::sort(found, {}, &Hlaknif::recno);
    return found;
}

/// The same for the general ledger, whose lines all name their header.
std::vector<Kniha> orphanLedgerLines(Books& books, const Documents& documents)
{
    QStringList doubtful;
    Sql("SELECT DID FROM lines GROUP BY DID").with("lines", books.kniha.all()).forEach([&](const SqlRow& row) {
        if (!documents.internal.contains(row.text(0).trimmed()))
            doubtful << row.text(0);
    });
    std::vector<Kniha> found;
    for (const QString& id : doubtful)
        books.kniha.where(Kniha::Did == id).forEach([&](const Kniha& line) {
            if (isOrphan(documents, line))
                found.push_back(line);
        });
    std::ranges::sort(found, {}, &Kniha::recno);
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
        for (const Hlaknif& line : orphanJournalLines(books, documents))
            lines.push_back(listed(line));
        for (const Kniha& line : orphanLedgerLines(books, documents))
            lines.push_back(listed(line));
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

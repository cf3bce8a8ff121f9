#include "admin/rules/journal_cleaning.h"

#include "framework/data/document_keys.h"
#include "framework/store/sql.h"
#include "posting/rules/reading_threads.h"

#include <QSet>

namespace obrix::admin {
namespace {

/// So many IDs are looked for in one read of the lines.
constexpr std::size_t idsPerRead = 500;

/// A statement, and what takes each of its rows on the thread that reads it.
struct Read {
    Sql sql;
    std::function<void(const SqlRow&)> take;
};

/// Runs the statements side by side where the books can be read so, else one after the other.
void readAtOnce(const std::vector<Read>& reads)
{
    std::vector<Sql> statements;
    statements.reserve(reads.size());
    for (const Read& read : reads)
        statements.push_back(read.sql);
    Sql::forEachAtOnce(statements, posting::readingThreads(),
                       [&](std::size_t index, const SqlRow& row) { reads[index].take(row); });
}

/// The statement that gives the IDs of a table's live documents, read from its index alone, into `ids`.
template <class Document>
Read idsOf(const Table<Document>& documents, QSet<QString>& ids)
{
    return {Sql("SELECT ID FROM documents").with("documents", documents.all()),
            [&ids](const SqlRow& row) { ids.insert(row.text(0).trimmed()); }};
}

/// The live documents that journal lines may name, by ID, and by key for lines written before documents had IDs.
class Documents {
public:
    /// `more` is read side by side with the documents: the lines of the books are read as long as all of them.
    explicit Documents(Books& books, std::vector<Read> more = {}) : books_(books)
    {
        // Each statement goes to the thread of its place modulo their number, so the long ones come first.
        for (Read read : {idsOf(books.pokladna, cash), idsOf(books.platby, bank), idsOf(books.faktury, invoices),
                          idsOf(books.idoklady, internal)})
            more.push_back(std::move(read));
        readAtOnce(more);
    }

    QSet<QString> cash, bank, invoices, internal;

    /// The keys are read only once a line asks for one.
    const DocumentKeys& cashKeys() const { return keys().cash; }
    const DocumentKeys& bankKeys() const { return keys().bank; }
    const DocumentKeys& invoiceKeys() const { return keys().invoices; }

    /// A line names its document by ID. One written without an ID stays while a document without an ID is there,
    /// for the keys of such lines may be wrong, or while its key finds its document.
    static bool exists(const QSet<QString>& ids, const std::function<const DocumentKeys&()>& keys, const QString& id,
                       const QString& key)
    {
        const QString trimmed = id.trimmed();
        return ids.contains(trimmed) || (trimmed.isEmpty() && keys().find(key).has_value());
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

/// Visits the lines whose ID is one of `ids`, a few hundred IDs to a read.
template <class Line>
void forEachLineOf(const Table<Line>& lines, const std::vector<QString>& ids,
                   const std::function<void(const Line&)>& visit)
{
    for (std::size_t from = 0; from < ids.size(); from += idsPerRead) {
        const auto first = ids.begin() + std::ptrdiff_t(from);
        const std::vector<QString> some(first, first + std::ptrdiff_t(std::min(idsPerRead, ids.size() - from)));
        lines.where(oneOf(Line::Did, some)).forEach(visit);
    }
}

/// IDs that share the journal out into ranges of about as many lines, one range for each reading thread, in the
/// order of the index: the IDs of lines spread evenly over the journal. Any bounds give the same lines in the end.
std::vector<QString> idBounds(Books& books, int parts)
{
    constexpr qint64 samplesPerPart = 64;
    // The ends are found in record order, which stops at the first live line; min() and max() would read them all.
    const auto end = [&](bool last) {
        qint64 recno = 0;
        (last ? Sql("SELECT recno FROM lines ORDER BY recno DESC LIMIT 1")
              : Sql("SELECT recno FROM lines ORDER BY recno LIMIT 1"))
            .with("lines", books.hlaknif.all())
            .forEach([&](const SqlRow& row) { recno = row.integer(0); });
        return recno;
    };
    const qint64 first = end(false), last = end(true);
    const qint64 step = std::max<qint64>((last - first) / (samplesPerPart * parts), 1);
    // SQLite orders text by its UTF-8 bytes, and so must the bounds be.
    std::vector<QByteArray> sample;
    Sql("SELECT DID FROM lines WHERE recno IN (WITH RECURSIVE at(n) AS (SELECT ? UNION ALL SELECT n + ? FROM at "
        "WHERE n + ? <= ?) SELECT n FROM at)")
        .with("lines", books.hlaknif.all())
        .bind(first)
        .bind(step)
        .bind(step)
        .bind(last)
        .forEach([&](const SqlRow& row) { sample.push_back(row.text(0).toUtf8()); });
    std::ranges::sort(sample);
    std::vector<QString> bounds;
    for (int part = 1; part < parts && !sample.empty(); ++part) {
        const QByteArray& bound = sample[sample.size() * part / parts];
        if (!bound.isEmpty() && (bounds.empty() || bounds.back().toUtf8() < bound))
            bounds.push_back(QString::fromUtf8(bound));
    }
    return bounds;
}

/// The IDs and types that the lines of the journal name, and the IDs of those of the general ledger, each once: read
/// from their indexes alone, the journal in ranges side by side, and beside the documents.
class NamedDocuments {
public:
    explicit NamedDocuments(Books& books) : books_(books), bounds_(idBounds(books, posting::readingThreads()))
    {
        journalParts_.resize(bounds_.size() + 1);
    }

    std::vector<Read> reads()
    {
        std::vector<Read> reads;
        reads.reserve(journalParts_.size() + 1);
        for (std::size_t part = 0; part < journalParts_.size(); ++part)
            reads.push_back({journalSql(part), [this, part](const SqlRow& row) {
                                 journalParts_[part].emplace_back(row.text(0), row.text(1));
                             }});
        reads.push_back({Sql("SELECT DID FROM lines GROUP BY DID").with("lines", books_.kniha.all()),
                         [this](const SqlRow& row) { ledger_.push_back(row.text(0)); }});
        return reads;
    }

    /// The journal's pairs in the order of their index, once reads() has been read.
    std::vector<std::pair<QString, QString>> journal() const
    {
        std::vector<std::pair<QString, QString>> all;
        for (const auto& part : journalParts_)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    const std::vector<QString>& ledger() const { return ledger_; }

private:
    Sql journalSql(std::size_t part) const
    {
        const bool hasLow = part > 0, hasHigh = part < bounds_.size();
        Sql sql = !hasLow && !hasHigh ? Sql("SELECT DID, DTYP FROM lines GROUP BY DID, DTYP")
                  : !hasLow           ? Sql("SELECT DID, DTYP FROM lines WHERE DID < ? GROUP BY DID, DTYP")
                  : !hasHigh          ? Sql("SELECT DID, DTYP FROM lines WHERE DID >= ? GROUP BY DID, DTYP")
                             : Sql("SELECT DID, DTYP FROM lines WHERE DID >= ? AND DID < ? GROUP BY DID, DTYP");
        sql.with("lines", books_.hlaknif.all());
        if (hasLow)
            sql.bind(bounds_[part - 1]);
        if (hasHigh)
            sql.bind(bounds_[part]);
        return sql;
    }

    Books& books_;
    std::vector<QString> bounds_;
    std::vector<std::vector<std::pair<QString, QString>>> journalParts_;
    std::vector<QString> ledger_;
};

/// The journal's orphans in record order. Only the lines whose ID names no live document of their type, or that are
/// judged otherwise, are read and judged one by one.
std::vector<Hlaknif> orphanJournalLines(Books& books, const Documents& documents,
                                        const std::vector<std::pair<QString, QString>>& named)
{
    std::set<std::pair<QString, QString>> doubtful;
    std::set<QString> ids;
    for (const auto& [id, type] : named) {
        const QString trimmedId = id.trimmed(), trimmedType = type.trimmed();
        const QSet<QString>* live = trimmedType.startsWith(u'P')   ? &documents.cash
                                    : trimmedType.startsWith(u'B') ? &documents.bank
                                    : trimmedType.startsWith(u'F') ? &documents.invoices
                                                                   : nullptr;
        if (live && !trimmedId.isEmpty() && live->contains(trimmedId))
            continue;
        ids.insert(id);
        doubtful.emplace(id, type);
    }
    std::vector<Hlaknif> found;
    forEachLineOf<Hlaknif>(books.hlaknif, {ids.begin(), ids.end()}, [&](const Hlaknif& line) {
        if (doubtful.contains({line.did, line.dtyp}) && isOrphan(documents, line))
            found.push_back(line);
    });
    std::ranges::sort(found, {}, &Hlaknif::recno);
    return found;
}

/// The same for the general ledger, whose lines all name their header.
std::vector<Kniha> orphanLedgerLines(Books& books, const Documents& documents, const std::vector<QString>& named)
{
    std::set<QString> doubtful;
    for (const QString& id : named)
        if (!documents.internal.contains(id.trimmed()))
            doubtful.insert(id);
    std::vector<Kniha> found;
    forEachLineOf<Kniha>(books.kniha, {doubtful.begin(), doubtful.end()}, [&](const Kniha& line) {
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
        NamedDocuments named(books);
        const Documents documents(books, named.reads());
        for (const Hlaknif& line : orphanJournalLines(books, documents, named.journal()))
            lines.push_back(listed(line));
        for (const Kniha& line : orphanLedgerLines(books, documents, named.ledger()))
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

#include "posting/rules/taken_files.h"

namespace obrix::posting {

namespace {

Query<TakenFile> waitingIn(Books& books, const QString& buffer)
{
    return takenFiles(books).where(TakenFile::Buffer == buffer && !TakenFile::Prijato);
}

/// The table is made at its first write; reading a folder never makes it.
Table<TakenFile> madeTable(Books& books)
{
    Table<TakenFile> table = takenFiles(books);
    if (!table.exists())
        books.station.store.create(books.folder, table.name(), TakenFile::structure().fields(),
                                   indexesOf(TakenFile::structure()));
    return table;
}

} // namespace

QString fingerprintOf(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

RowChain::RowChain(const std::set<QString>& taken) : hash_(QCryptographicHash::Sha256)
{
    for (const QString& fingerprint : taken)
        taken_.insert(QByteArray::fromHex(fingerprint.toLatin1()));
}

bool RowChain::add(QByteArrayView row)
{
    hash_.reset();
    hash_.addData(state_.isEmpty() ? QByteArray(32, '\0') : state_);
    hash_.addData(row);
    state_ = hash_.result();
    return taken_.contains(state_);
}

QString RowChain::fingerprint() const
{
    return QString::fromLatin1(state_.toHex());
}

std::set<QString> takenFingerprints(Books& books)
{
    std::set<QString> taken;
    const Table<TakenFile> table = takenFiles(books);
    if (table.exists())
        table.where(TakenFile::Prijato).forEach([&](const TakenFile& row) { taken.insert(row.sha256); });
    return taken;
}

Table<TakenFile> takenFiles(Books& books)
{
    return books.use<TakenFile>("TAKEN_FILES");
}

std::optional<TakenFile> takenBefore(Books& books, const QString& fingerprint)
{
    const Table<TakenFile> table = takenFiles(books);
    if (!table.exists())
        return std::nullopt;
    return table.find(TakenFile::Sha256 == fingerprint && TakenFile::Prijato);
}

void refuseTakenBefore(Books& books, const QString& path, const QString& fingerprint)
{
    if (const auto taken = takenBefore(books, fingerprint))
        throw Refusal("Soubor " + path + " byl již načten " + taken->datum.toString("dd.MM.yyyy") +
                      ". Import nebyl proveden");
}

void recordWaiting(Books& books, const QString& buffer, const QString& path, const QStringList& fingerprints)
{
    Table<TakenFile> table = madeTable(books);
    books.transaction([&] {
        waitingIn(books, buffer).remove();
        for (const QString& fingerprint : fingerprints)
            if (!fingerprint.isEmpty())
                table.append({.sha256 = fingerprint, .soubor = path, .buffer = buffer});
    });
}

void forgetWaiting(Books& books, const QString& buffer)
{
    if (!takenFiles(books).exists())
        return;
    books.transaction([&] { waitingIn(books, buffer).remove(); });
}

void takeFile(Books& books, const QString& path, const QString& fingerprint)
{
    Table<TakenFile> table = madeTable(books);
    books.transaction([&] {
        refuseTakenBefore(books, path, fingerprint);
        table.append({.sha256 = fingerprint,
                      .soubor = path,
                      .datum = books.station.datum,
                      .prijato = true,
                      .uzivatel = books.station.uz_cislo});
    });
}

void takeWaiting(Books& books, const QString& buffer)
{
    if (!takenFiles(books).exists())
        return;
    books.transaction([&] {
        for (const TakenFile& waiting : waitingIn(books, buffer).rows()) {
            refuseTakenBefore(books, waiting.soubor, waiting.sha256);
            takenFiles(books).edit(waiting, [&](TakenFile& row) {
                row.prijato = true;
                row.datum = books.station.datum;
                row.uzivatel = books.station.uz_cislo;
            });
        }
    });
}

} // namespace obrix::posting

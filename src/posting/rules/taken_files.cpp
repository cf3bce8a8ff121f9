/*
 * Remembers by SHA-256 fingerprints which files and rows have been taken into the books, so that
 * they are not taken twice. RowPrints, RowChain and linesOfTakenBytes() compare content with
 * fingerprints, of single rows, of rows in sequence and of leading bytes. The rest keeps the
 * table: recordWaiting() notes the fingerprints of a buffer, takeWaiting() marks them taken or
 * forgetWaiting() drops them, and takeFile() records a file in one step. Lookups cover last year's
 * books as well, when they can be opened.
 */
#include "posting/rules/taken_files.h"

#include "framework/values/errors.h"
#include "posting/rules/other_year.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <openssl/evp.h>

namespace obrix::posting {

namespace {

Query<TakenFile> waitingIn(Books& books, const QString& buffer)
{
    return takenFiles(books).where(TakenFile::Buffer == buffer && !TakenFile::Prijato);
}

/// The table is made at its first write; reading a folder never makes it.
} // namespace

// Fetches the algorithm once and reuses one context, as add() hashes twice for each row of a file.
struct RowPrints::Hash {
    std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> sha256{EVP_MD_fetch(nullptr, "SHA256", nullptr), EVP_MD_free};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};

    // The parts are hashed end to end with nothing between them, so the caller must make their
    // borders unambiguous. `digest` must already have the full 32 bytes: the hash is written into
    // it before its length is checked.
    template <class Out>
    void of(std::initializer_list<QByteArrayView> parts, Out& digest)
    {
        ensure(sha256 && context && EVP_DigestInit_ex(context.get(), sha256.get(), nullptr) == 1, "SHA-256 is at hand");
        for (const QByteArrayView part : parts)
            EVP_DigestUpdate(context.get(), part.data(), std::size_t(part.size()));
        unsigned int length = 0;
        ensure(EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) == 1 &&
                   std::size_t(length) == std::size_t(digest.size()),
               "SHA-256 is at hand");
    }
};

// Hash is complete only in this source, so the members that create or destroy it are defined here.
// A moved-from object has lost its hash and must not be given rows.
RowPrints::RowPrints() : hash_(std::make_unique<Hash>()) {}
RowPrints::RowPrints(RowPrints&&) noexcept = default;
RowPrints& RowPrints::operator=(RowPrints&&) noexcept = default;
RowPrints::~RowPrints() = default;

// The bytes of a SHA-256 digest are already evenly spread, so the first few serve as the table's
// hash. memcpy avoids reading them through a misaligned pointer.
std::size_t RowPrints::FirstBytes::operator()(const Digest& digest) const noexcept
{
    std::size_t hash = 0;
    std::memcpy(&hash, digest.data(), sizeof hash);
    return hash;
}

// Hashes the row, then that hash together with how many times the row has occurred so far. Rows A,
// B, A get the prints of A1, B1 and A2, so a genuine repeat is told from a row already taken, and
// rows around it do not matter.
QByteArray RowPrints::add(QByteArrayView row)
{
    Digest bytes;
    hash_->of({row}, bytes);
    const int count = ++seen_[bytes];
    // Room for the longest int, 11 characters with its sign. to_chars() writes no terminator, so
    // the length comes from the returned pointer.
    char number[12];
    const auto written = std::to_chars(std::begin(number), std::end(number), count).ptr;
    QByteArray digest(bytes.size(), Qt::Uninitialized);
    // The prefix keeps these prints apart from other hashes in the same set. The row's hash has a
    // fixed length, so the number after it cannot be misread.
    hash_->of({"row\x1f", QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
               QByteArrayView(number, written - number)},
              digest);
    return digest;
}

QString fingerprintOf(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The stored fingerprints are hex; they are turned into bytes once here so that each row is
// compared without conversion.
RowChain::RowChain(const std::set<QString>& taken) : hash_(QCryptographicHash::Sha256)
{
    for (const QString& fingerprint : taken)
        taken_.insert(QByteArray::fromHex(fingerprint.toLatin1()));
}

// Each state is the hash of the state before it and the row, so it stands for all rows so far in
// their order. If A, B was taken, a file grown to A, B, C is recognised at B and not at C. Once an
// earlier row differs, no later state matches, and rowTaken() has to be asked instead.
bool RowChain::add(QByteArrayView row)
{
    hash_.reset();
    hash_.addData(state_.isEmpty() ? QByteArray(32, '\0') : state_);
    hash_.addData(row);
    state_ = hash_.result();
    row_ = rows_.add(row);
    return taken_.contains(state_);
}

// Empty until the first row is added; recordWaiting() skips empty fingerprints.
QString RowChain::fingerprint() const
{
    return QString::fromLatin1(state_.toHex());
}

bool RowChain::rowTaken() const
{
    return taken_.contains(row_);
}

QString RowChain::rowFingerprint() const
{
    return QString::fromLatin1(row_.toHex());
}

// Finds the longest beginning of the file that was taken before as a whole, and gives its number
// of lines. Each pair holds the end of a line's text and the end of its line break, in ascending
// order within `bytes`. Without a match the result is 0 and `fingerprint` is left as it was.
qint64 linesOfTakenBytes(QByteArrayView bytes, const std::vector<std::pair<qsizetype, qsizetype>>& lineEnds,
                         const std::set<QString>& taken, QString& fingerprint)
{
    std::set<QByteArray> known;
    for (const QString& each : taken)
        known.insert(QByteArray::fromHex(each.toLatin1()));
    if (known.empty() || lineEnds.empty())
        return 0;
    // The hash of the bytes up to each end, continued from the one before: a copy of its state is finished at each.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free),
        copy(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    ensure(hash && copy && EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) == 1, "SHA-256 is at hand");
    const auto isTaken = [&](qsizetype& hashed, qsizetype end) {
        EVP_DigestUpdate(hash.get(), bytes.data() + hashed, std::size_t(end - hashed));
        hashed = end;
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // Finishing a context ends it, so the copy is finished and the original goes on to the
        // next line.
        ensure(EVP_MD_CTX_copy_ex(copy.get(), hash.get()) == 1 && EVP_DigestFinal_ex(copy.get(), digest, &length) == 1,
               "SHA-256 is at hand");
        const QByteArray sum(reinterpret_cast<const char*>(digest), int(length));
        if (!known.contains(sum))
            return false;
        fingerprint = QString::fromLatin1(sum.toHex());
        return true;
    };
    qint64 lines = 0;
    qsizetype hashed = 0;
    // Goes on after a match, so the last and longest one wins. For "a\\nb\\n" the pairs are (1, 2)
    // and (3, 4): a taken file "a\\n" fails at 1 and matches at 2, giving one line. When the
    // text's end matches, the break is not lost, as the next call hashes on from there.
    for (std::size_t at = 0; at < lineEnds.size(); ++at) {
        const auto [end, breakEnd] = lineEnds[at];
        if (isTaken(hashed, end) || (breakEnd > end && isTaken(hashed, breakEnd)))
            lines = qint64(at) + 1;
    }
    return lines;
}

std::set<QString> takenFingerprints(Books& books)
{
    std::set<QString> taken;
    const auto collect = [&](Books& year) {
        const Table<TakenFile> table = takenFiles(year);
        if (table.exists())
            table.where(TakenFile::Prijato).forEach([&](const TakenFile& row) { taken.insert(row.sha256); });
    };
    collect(books);
    if (const auto lastYear = openLastYear(books))
        collect(*lastYear);
    return taken;
}

// Only a handle: the table may not exist yet, so readers must ask exists() first.
Table<TakenFile> takenFiles(Books& books)
{
    return books.use<TakenFile>("TAKEN_FILES");
}

// recordWaiting() and takeFile() call this before they open their transaction.
Table<TakenFile> madeTakenFiles(Books& books)
{
    Table<TakenFile> table = takenFiles(books);
    if (!table.exists())
        books.station.store.create(books.folder, table.name(), TakenFile::structure().fields(),
                                   indexesOf(TakenFile::structure()));
    return table;
}

// Only rows marked as taken count, so a file still waiting in a buffer does not block itself.
std::optional<TakenFile> takenBefore(Books& books, const QString& fingerprint)
{
    const auto find = [&](Books& year) -> std::optional<TakenFile> {
        const Table<TakenFile> table = takenFiles(year);
        if (!table.exists())
            return std::nullopt;
        return table.find(TakenFile::Sha256 == fingerprint && TakenFile::Prijato);
    };
    if (auto taken = find(books))
        return taken;
    if (const auto lastYear = openLastYear(books))
        return find(*lastYear);
    return std::nullopt;
}

void refuseTakenBefore(Books& books, const QString& path, const QString& fingerprint)
{
    if (const auto taken = takenBefore(books, fingerprint))
        throw Refusal("Soubor " + path + " byl již načten " + taken->datum.toString("dd.MM.yyyy") +
                      ". Import nebyl proveden");
}

// Replaces whatever waited in the buffer, so reading the same folder again does not pile up rows.
void recordWaiting(Books& books, const QString& buffer, const QString& path, const QStringList& fingerprints)
{
    Table<TakenFile> table = madeTakenFiles(books);
    books.transaction([&] {
        waitingIn(books, buffer).remove();
        std::vector<TakenFile> rows;
        rows.reserve(std::size_t(fingerprints.size()));
        for (const QString& fingerprint : fingerprints)
            if (!fingerprint.isEmpty())
                rows.push_back({.sha256 = fingerprint, .soubor = path, .buffer = buffer});
        table.appendAll(rows);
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
    Table<TakenFile> table = madeTakenFiles(books);
    books.transaction([&] {
        // Checked inside the transaction that appends the row, not before it.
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
        // Read once: a file's rows wait each with its own fingerprint.
        const std::set<QString> taken = takenFingerprints(books);
        for (const TakenFile& waiting : waitingIn(books, buffer).rows()) {
            // The set answers for every row without a query; the lookup in the table is made only
            // for a match, to name the date in the refusal.
            if (taken.contains(waiting.sha256))
                refuseTakenBefore(books, waiting.soubor, waiting.sha256);
            TakenFile row = waiting;
            row.prijato = true;
            row.datum = books.station.datum;
            row.uzivatel = books.station.uz_cislo;
            takenFiles(books).update(waiting, row);
        }
    });
}

} // namespace obrix::posting

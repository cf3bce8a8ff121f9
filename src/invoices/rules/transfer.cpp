#include "invoices/rules/transfer.h"

#include "framework/formats/dbf.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/unique_names.h"
#include "invoices/rules/taken_invoices.h"
#include "posting/rules/other_year.h"

#include <QFileInfo>

namespace obrix::invoices {

namespace {

/// A buffer's pair holds a few hundred invoices; much more is not a pair.
constexpr qint64 largestFile = qint64(256) << 20;

[[noreturn]] void refuse(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop);
}

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

/// The place of each of our fields in the file, -1 where it has none. A field of another type is refused.
std::vector<int> placesIn(const formats::DbfFile& file, const Fields& ours, const QString& path)
{
    std::vector<int> places;
    for (const Field& field : ours) {
        const int at = indexOf(file.fields(), field.name);
        const bool isText = field.type == FieldType::Text || field.type == FieldType::Memo;
        if (at >= 0) {
            const FieldType theirs = file.fields()[at].type;
            if (isText ? theirs != FieldType::Text && theirs != FieldType::Memo : theirs != field.type)
                refuse("Soubor " + nameOf(path) + " má nesprávnou strukturu: pole " + field.name + ".");
        }
        places.push_back(at);
    }
    return places;
}

/// Every row of a file whole, or a refusal that names the file and the record: nothing is cut or rounded.
template <class Row>
std::vector<Row> readRows(const QString& path)
{
    if (QFileInfo(path).size() > largestFile)
        refuse("Soubor " + nameOf(path) + " je příliš velký.");
    std::vector<Row> rows;
    try {
        const formats::DbfFile file(path);
        const Structure& structure = Row::structure();
        const Fields& ours = structure.fields();
        const std::vector<int> places = placesIn(file, ours, path);
        file.forEachRecord([&](const formats::DbfRecord& record) {
            if (record.deleted)
                return;
            Row& row = rows.emplace_back();
            row.recno = record.recno;
            for (std::size_t field = 0; field < ours.size(); ++field) {
                if (places[field] < 0)
                    continue;
                const Value& value = record.values[places[field]];
                const bool exact = ours[field].type != FieldType::Number ||
                                   value.toNumber().round(ours[field].decimals) == value.toNumber();
                if (!ours[field].fits(value) || !exact)
                    refuse("Soubor " + nameOf(path) + ", věta " + QString::number(record.recno) + ": pole " +
                           ours[field].name + " má nepřípustnou hodnotu.");
                structure.set(&row, static_cast<int>(field), value);
            }
        });
    } catch (const FileError& error) {
        refuse("Soubor " + nameOf(path) + " nelze přečíst: " + error.text());
    }
    return rows;
}

/// So many symbols are looked for in one read of the register: few reads for a large file, and far fewer values than
/// a statement may bind.
constexpr std::size_t symbolsPerRead = 500;

/// What tells two invoices apart that no record of their source rows ties together, such as one typed in or read before
/// those records were kept: symbol, partner, amount (by value), due date, side and type. The numbers come first, as
/// they mostly tell two keys apart without comparing texts.
using InvoiceKey = std::tuple<qint64, qint64, Decimal, QDate, QString, QString>;

InvoiceKey keyOf(const auto& invoice)
{
    return {invoice.cisfa,
            invoice.cfmfa,
            invoice.casfa,
            invoice.datfa,
            invoice.smefa.trimmed().toUpper(),
            invoice.drufa.trimmed().toUpper()};
}

/// How many invoices of each of the keys of `received` the buffer and the register hold, last year's register too, a
/// key that none holds left out. Each invoice counts once, however many of the keys share its symbol; those that
/// `known` names were found by their source rows and count no more.
std::map<InvoiceKey, int> heldAlready(Books& books, const Buffer& buffer, const std::vector<Fakturyr>& received,
                                      const TakenInvoices& known)
{
    std::vector<qint64> listed;
    listed.reserve(received.size());
    for (const Fakturyr& row : received)
        listed.push_back(row.cisfa);
    std::ranges::sort(listed);
    listed.erase(std::ranges::unique(listed).begin(), listed.end());
    // A large file mostly meets books that hold none of its invoices: the keys are looked up only once an invoice
    // is found that may be one of them.
    std::optional<std::set<InvoiceKey>> wanted;
    const auto countInto = [&](std::map<InvoiceKey, int>& counts) {
        return [&](const auto& invoice) {
            if (!wanted) {
                wanted.emplace();
                for (const Fakturyr& row : received)
                    wanted->insert(keyOf(row));
            }
            if (InvoiceKey key = keyOf(invoice); wanted->contains(key))
                ++counts[std::move(key)];
        };
    };
    std::map<InvoiceKey, int> held;
    buffer.rows.all().forEach([&](const Fakturyr& row) {
        if (!known.codes.contains(row.kodfa.trimmed()))
            countInto(held)(row);
    });
    const auto countRegister = [&](Books& year, std::map<InvoiceKey, int>& counts) {
        for (std::size_t from = 0; from < listed.size(); from += symbolsPerRead) {
            const auto first = listed.begin() + std::ptrdiff_t(from);
            const std::vector<qint64> some(first,
                                           first + std::ptrdiff_t(std::min(symbolsPerRead, listed.size() - from)));
            // The symbols are in order: where the register holds none in their range, the index tells it at once.
            if (!year.faktury.where(between(Faktury::Cisfa, some.front(), some.back())).exists())
                continue;
            year.faktury.where(oneOf(Faktury::Cisfa, some)).forEach([&](const Faktury& invoice) {
                if (!known.ids.contains(invoice.id.trimmed()))
                    countInto(counts)(invoice);
            });
        }
    };
    countRegister(books, held);
    // A file of late December is often read again in January, in the new year's folder. An invoice that the year
    // transfer brought over, unpaid, is last year's own and so counts once.
    if (const auto lastYear = posting::openLastYear(books); lastYear && lastYear->faktury.exists()) {
        std::map<InvoiceKey, int> theirs;
        countRegister(*lastYear, theirs);
        for (const auto& [key, count] : theirs)
            if (int& ours = held[key]; ours < count)
                ours = count;
    }
    return held;
}

QString freshCode(const Buffer& buffer, const std::set<QString>& taken)
{
    QString code;
    do
        code = zqsys3();
    while (taken.contains(code) || buffer.rows.find(Fakturyr::Kodfa == code));
    return code;
}

} // namespace

PairFiles pairFiles(const Buffer& buffer)
{
    if (buffer.isImport)
        return {"ex_fn.dbf", "ex_dfn.dbf"};
    return buffer.isSuppliers() ? PairFiles{"ex_fd.dbf", "ex_dfd.dbf"} : PairFiles{"ex_fr.dbf", "ex_dfr.dbf"};
}

QString archivePrefix(const Buffer& buffer)
{
    return buffer.isImport ? "fn_" : buffer.isSuppliers() ? "fd_" : "fo_";
}

bool isInvoiceArchive(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') &&
           (name.startsWith("fd_") || name.startsWith("fo_") || name.startsWith("fn_")) &&
           name.endsWith(".cab", Qt::CaseInsensitive);
}

void writePair(const Buffer& buffer, std::vector<Fakturyr> rows, const QString& folder)
{
    std::map<QString, QString> codes;
    std::set<QString> taken;
    for (Fakturyr& row : rows) {
        const QString code = freshCode(buffer, taken);
        taken.insert(code);
        codes.emplace(row.kodfa, code);
        row.kodfa = code;
    }
    std::vector<Doklfr> lines;
    buffer.lines.all().forEach([&](Doklfr line) {
        if (const auto found = codes.find(line.koddo); found != codes.end()) {
            line.koddo = found->second;
            lines.push_back(line);
        }
    });
    const PairFiles files = pairFiles(buffer);
    const Dataset invoiceRows = Dataset::of(std::move(rows)), lineRows = Dataset::of(std::move(lines));
    formats::writeDbfs(
        {{QDir(folder).filePath(files.invoices), invoiceRows}, {QDir(folder).filePath(files.lines), lineRows}});
}

std::vector<Fakturyr> rowsToSend(const Buffer& buffer, bool onlyMarked)
{
    std::vector<Fakturyr> rows;
    buffer.rows.all().forEach([&](const Fakturyr& row) {
        if (row.sbofa != 0 && (!onlyMarked || row.vyber))
            rows.push_back(row);
    });
    return rows;
}

ReceivedPair readPairFiles(const QString& invoices, const QString& lines)
{
    return {readRows<Fakturyr>(invoices), readRows<Doklfr>(lines)};
}

PairRead readPair(Books& books, Buffer buffer, const QString& folder)
{
    const PairFiles files = pairFiles(buffer);
    // Another installation's copy may have the names in capitals.
    const QString invoicesPath = resolvePath(folder, files.invoices);
    const QString linesPath = resolvePath(folder, files.lines);
    if (!QFileInfo::exists(invoicesPath) || !QFileInfo::exists(linesPath))
        throw Refusal("Na zvolené cestě jsem nenašel požadované soubory.");
    const auto [received, receivedLines] = readPairFiles(invoicesPath, linesPath);
    // A line finds its invoice by the link code: a code that two invoices share would put the lines of both on one.
    std::map<QString, int> invoicesOf;
    for (const Fakturyr& row : received)
        ++invoicesOf[row.kodfa];
    for (const Doklfr& line : receivedLines)
        if (const auto found = invoicesOf.find(line.koddo); found != invoicesOf.end() && found->second > 1)
            refuse("Soubor " + nameOf(linesPath) + ", věta " + QString::number(line.recno) + ": pole KODDO patří " +
                   QString::number(found->second) + " fakturám.");

    std::vector<QString> fingerprints;
    fingerprints.reserve(received.size());
    SourceRows sources;
    for (const Fakturyr& row : received)
        fingerprints.push_back(fingerprintOfRow(sources, row));
    prepareTakenInvoices(books);
    return books.transaction([&] {
        std::vector<Fakturyr> rows = received;
        PairRead read;
        read.skipped = leaveOutHeld(books, buffer, rows, fingerprints);
        std::map<QString, QString> codes;
        std::set<QString> taken;
        for (Fakturyr& row : rows) {
            const QString code = freshCode(buffer, taken);
            taken.insert(code);
            codes.emplace(row.kodfa, code);
            row.kodfa = code;
            row.recno = 0;
            buffer.rows.append(row);
            ++read.added;
        }
        for (Doklfr line : receivedLines) {
            if (const auto found = codes.find(line.koddo); found != codes.end()) {
                line.koddo = found->second;
                line.recno = 0;
                buffer.lines.append(line);
            }
        }
        recordTaken(books, buffer, invoicesPath, rows, fingerprints);
        return read;
    });
}

int leaveOutHeld(Books& books, const Buffer& buffer, std::vector<Fakturyr>& rows, std::vector<QString>& fingerprints)
{
    ensure(rows.size() == fingerprints.size(), "each row read has its fingerprint");
    const TakenInvoices known = takenInvoices(books, buffer, fingerprints);
    std::map<InvoiceKey, int> held = heldAlready(books, buffer, rows, known);
    // The rows that stay move up in their order, in place: a large import mostly holds none of them already. A row
    // taken before is known by its source row; one of a file read before those records were kept, or an invoice
    // typed in, by its values.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (known.fingerprints.contains(fingerprints[i]))
            continue;
        if (const auto found = held.empty() ? held.end() : held.find(keyOf(rows[i]));
            found != held.end() && found->second > 0) {
            --found->second;
            continue;
        }
        if (kept != i) {
            rows[kept] = std::move(rows[i]);
            fingerprints[kept] = std::move(fingerprints[i]);
        }
        ++kept;
    }
    const int skipped = static_cast<int>(rows.size() - kept);
    rows.erase(rows.begin() + std::ptrdiff_t(kept), rows.end());
    fingerprints.erase(fingerprints.begin() + std::ptrdiff_t(kept), fingerprints.end());
    return skipped;
}

QString freeArchiveName(const QStringList& folders, const QString& name)
{
    const auto isFree = [&](const QString& candidate) {
        return std::ranges::none_of(
            folders, [&](const QString& folder) { return QFileInfo::exists(resolvePath(folder, candidate)); });
    };
    const QFileInfo parts(name);
    QString candidate = name;
    for (int number = 2; !isFree(candidate); ++number)
        candidate = parts.completeBaseName() + u'_' + QString::number(number) + u'.' + parts.suffix();
    return candidate;
}

QString archiveBase(const QString& prefix, const QDateTime& now, const QString& folder, const QStringList& taken)
{
    const QString stamp = prefix + now.toString(u"yyyyMMdd_hhmm");
    const auto isTaken = [&](const QString& base) {
        const QString archive = base + "_1.cab";
        return QFileInfo::exists(QDir(folder).filePath(archive)) || taken.contains(archive, Qt::CaseInsensitive);
    };
    QString base = stamp;
    for (int number = 1; isTaken(base); ++number)
        base = stamp + u'_' + QString::number(number);
    return base;
}

} // namespace obrix::invoices

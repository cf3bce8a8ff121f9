#include "cash/rules/exchange_files.h"

#include "cash/rules/row_writer.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/allocation.h"
#include "posting/rules/closing.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/numbering.h"
#include "posting/rules/periods.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace obrix::cash {

namespace {

[[noreturn]] void refuse(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop);
}

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

[[noreturn]] void badRecord(const QString& path, qint64 record, const QString& what)
{
    refuse("Soubor " + nameOf(path) + ", věta " + QString::number(record) + ": " + what);
}

/// The files of a pair as they were before it is written again. Their rows are closed here already, so until the new
/// pair's rows are closed too, the earlier pair is what the receiver must still find.
class EarlierPair {
public:
    explicit EarlierPair(const QStringList& paths)
    {
        for (const QString& path : paths)
            files_.emplace_back(path,
                                QFileInfo(path).isFile() ? std::optional(formats::readBytes(path)) : std::nullopt);
    }

    /// Where a file cannot be put back, none of the pair stays.
    void putBack() const
    {
        try {
            for (const auto& [path, bytes] : files_)
                if (bytes)
                    formats::writeBytes(path, *bytes);
                else
                    QFile::remove(path);
        } catch (const FileError&) {
            for (const auto& each : files_)
                QFile::remove(each.first);
        }
    }

private:
    std::vector<std::pair<QString, std::optional<QByteArray>>> files_;
};

/// The records of a table file that are not deleted, read whole.
struct Records {
    Fields fields;
    std::vector<formats::DbfRecord> records;
};

[[noreturn]] void unreadable(const QString& path)
{
    refuse("Soubor " + nameOf(path) + " nelze načíst.");
}

Records readRecords(const QString& path, formats::CodePage unmarked)
{
    if (QFileInfo(path).size() > largestCashFile)
        unreadable(path);
    std::optional<formats::DbfFile> file;
    try {
        file.emplace(path, unmarked);
    } catch (const Error&) {
        unreadable(path);
    }
    Records read{.fields = file->fields(), .records = {}};
    try {
        file->forEachRecord([&](const formats::DbfRecord& record) {
            if (!record.deleted)
                read.records.push_back(record);
        });
    } catch (const Error& error) {
        // A damaged record, such as a date of no day: the error names the file, the record and the field.
        refuse(error.text());
    }
    return read;
}

/// A record as one of our rows, by field name. A value that our field would cut or round, or one of another type, is
/// refused, never fitted.
template <class Row>
class RowReader {
public:
    RowReader(const Records& file, const QString& path) : file_(file), path_(path)
    {
        // The fields are found by name once for the whole file.
        for (const Field& field : file.fields)
            targets_.push_back(indexOf(Row::structure().fields(), field.name));
    }
    Row operator()(const formats::DbfRecord& record) const;

private:
    const Records& file_;
    const QString& path_;
    std::vector<int> targets_;
};

template <class Row>
Row RowReader<Row>::operator()(const formats::DbfRecord& record) const
{
    const Structure& structure = Row::structure();
    const Fields& ours = structure.fields();
    const Records& file = file_;
    const QString& path = path_;
    Row row;
    for (std::size_t at = 0; at < file.fields.size(); ++at) {
        const int target = targets_[at];
        if (target < 0)
            continue;
        const Field& field = ours[target];
        const Value& value = record.values[at];
        const bool sameType = file.fields[at].type == field.type ||
                              (file.fields[at].type == FieldType::Memo && field.type == FieldType::Text);
        const bool exact = field.type != FieldType::Number || value.isEmpty() ||
                           value.toNumber().round(field.decimals) == value.toNumber();
        if (!sameType || !exact || !field.fits(value))
            badRecord(path, record.recno, "pole " + field.name + " má nepřípustnou hodnotu.");
        structure.set(&row, target, value);
    }
    return row;
}

bool isReceipt(const Pokladna& document)
{
    return !document.caspop.isZero();
}

bool isLineOfSplit(const Pokladna& document)
{
    return !document.idh.isEmpty();
}

/// What identifies a document within its desk: its period, direction, row and line.
std::tuple<int, bool, qint64, int> placeOf(const Pokladna& document)
{
    return {document.obdpo.number(), isReceipt(document), document.cvupo, document.dpor};
}

/// The periods of an older file may be YYMM.
Period wholePeriod(Period period)
{
    return period.number() < 200000 ? Period(200000 + period.number() % 10000) : period;
}

int yymm(Period period)
{
    return period.number() % 10000;
}

/// The document as the receiving desk keeps it: open for its whole amount unless the sender had posted all of it, and
/// without the sender's settlement. A split header keeps what its lines do not cover.
Pokladna received(const Pokladna& sent, const Pokl& desk)
{
    Pokladna row{.hlav = sent.hlav,
                 .dpor = sent.dpor,
                 .obdpo = sent.obdpo,
                 .cvupo = sent.cvupo,
                 .oznpo = sent.oznpo,
                 .typpo = sent.typpo,
                 .datpo = sent.datpo,
                 .caspoz = sent.caspoz,
                 .caspop = sent.caspop,
                 .caspov = sent.caspov,
                 .cfmpo = sent.cfmpo,
                 .nazpo = sent.nazpo,
                 .naz2po = sent.naz2po,
                 .anupo = desk.uctpo,
                 // The centre belongs with the desk's account: an open row is posted with it here later.
                 .strpo = desk.strpo,
                 .cispo = sent.cispo};
    row.vat() = sent.vat();
    if (sent.cizmpo) {
        row.cizmpo = true;
        row.menapo = sent.menapo;
        row.caspozm = sent.caspozm;
        row.caspopm = sent.caspopm;
        row.caspovm = sent.caspovm;
        row.kurspo = sent.kurspo;
        row.zbykpo = sent.zbykpo;
    } else {
        row.menapo = "Kč";
        row.caspozm = sent.caspoz;
        row.caspopm = sent.caspop;
        row.caspovm = sent.caspov;
        row.kurspo = 1;
        row.zbykpo = 1;
    }
    if (sent.zbypo.isZero()) {
        row.zrupo = true;
        row.drfpo = "UC";
    } else if (sent.hlav) {
        row.zbypo = sent.zbypo;
        row.zbypom = sent.cizmpo ? sent.zbypom : sent.zbypo;
    } else {
        row.zbypo = row.caspop - row.caspov;
        row.zbypom = row.caspopm - row.caspovm;
    }
    return row;
}

void requireBalancedLines(const CashPair& pair)
{
    for (const Pokladna& document : pair.documents) {
        Decimal difference;
        for (const Hlaknif& line : pair.linesOf(document))
            difference += line.md - line.dal;
        if (!difference.isZero())
            refuse("Soubor " + nameOf(pair.lineFile) + ": účetní řádky dokladu " + QString::number(document.cvupo) +
                   " nejsou vyrovnané.");
    }
}

/// A document that the sender had posted whole is stored here posted, with the lines that the file gives it: without
/// them the journal would never learn of its money. A split header's amount is posted on its lines.
void requireLinesOfPosted(const CashPair& pair)
{
    for (std::size_t at = 0; at < pair.documents.size(); ++at) {
        const Pokladna& document = pair.documents[at];
        if (document.zbypo.isZero() && !document.hlav && document.caspop != document.caspov &&
            pair.lineIndicesOf(document).empty())
            badRecord(pair.documentFile, pair.documentRecords[at],
                      "doklad " + QString::number(document.cvupo) + " je zaúčtovaný, ale soubor " +
                          nameOf(pair.lineFile) + " nemá jeho účetní řádky.");
    }
}

/// The desk's account of unidentified payments that the export closes an open row to.
int requireInterimAccount(Books& books, const posting::Payment& payment)
{
    const int interim = accountsOf(books, payment).interim;
    if (!masterdata::findAccount(books, interim))
        refuse("U pokladny " + payment.code.trimmed() + " chybí účet neidentifikovaných plateb " +
               (payment.isReceipt ? "příjmů" : "výdajů") + ". Export nebyl proveden.");
    return interim;
}

/// The sender's chart and lists may hold accounts, centres and jobs that ours lack: such a file is refused whole. A
/// centre or job counts only where our account keeps it, as the journal keeps no other.
void requireKnownCodes(Books& books, const Hlaknif& line, const QString& file, qint64 record)
{
    if (!masterdata::findAccount(books, line.ucet))
        badRecord(file, record, "účet " + QString::number(line.ucet) + " není v účtovém rozvrhu.");
    const Station& station = books.station;
    const posting::AccountDimensions dimensions = posting::dimensionsOf(books, line.ucet);
    if (station.cfstr && dimensions.takesCentre && line.str != 0 && !books.str.find(Str::Scis == line.str))
        badRecord(file, record, "středisko " + QString::number(line.str) + " není v číselníku středisek.");
    if (station.cfzak && dimensions.takesJob && !line.zak.trimmed().isEmpty() &&
        !books.uzakaz.find(Uzakaz::Zcis == line.zak))
        badRecord(file, record, "zakázka " + line.zak.trimmed() + " není v číselníku zakázek.");
}

} // namespace

std::optional<Nastimp> exchangeSettings(Books& books)
{
    return books.nastimp.find(Nastimp::Typimp == cashExchange);
}

Nastimp ensureExchangeSettings(Books& books)
{
    return books.transaction([&] {
        if (const auto settings = exchangeSettings(books))
            return *settings;
        return books.nastimp.append({.typimp = cashExchange});
    });
}

QString exchangeFolder(const Station& station, const QString& kept)
{
    return resolvePath(station.startFolder, kept.trimmed());
}

QString exchangeStem(const QString& desk, Period period)
{
    return desk.trimmed() + "_" + QString::number(yymm(period)).rightJustified(4, u'0');
}

QString documentFileName(const QString& desk, Period period)
{
    return "PO_" + exchangeStem(desk, period) + ".DBF";
}

QString lineFileName(const QString& desk, Period period)
{
    return "PD_" + exchangeStem(desk, period) + ".DBF";
}

QString lineFileNameOf(const QString& documentFileName)
{
    return "PD" + documentFileName.mid(2);
}

QStringList desksWithDocuments(Books& books, Period period)
{
    std::set<QString> codes;
    books.pokladna.where(Pokladna::Obdpo == period).forEach([&](const Pokladna& row) { codes.insert(row.oznpo); });
    return {codes.begin(), codes.end()};
}

QStringList exportDesk(Books& books, const QString& folder, const QString& desk, Period period,
                       const posting::PostingLocks& locks, const std::function<void(const Pokladna&)>& onDocument)
{
    const std::vector<Pokladna> documents =
        books.pokladna.where(Pokladna::Obdpo == period && Pokladna::Oznpo == desk).rows();
    const std::vector<Hlaknif> lines =
        books.hlaknif.where(startsWith(Hlaknif::Dtyp, "P") && Hlaknif::Ddruh == desk && Hlaknif::Dobdobi == period)
            .rows();
    // The code names the pair's files: one that could lead them into another folder would also mix two desks in one.
    if (!isBareFileName(documentFileName(desk, period)))
        throw Refusal("Pokladnu " + desk.trimmed() +
                      " nelze exportovat: její označení nemůže být součástí názvu souboru.");
    // The export closes what is still open to the unidentified payments: without that account a pair would leave
    // the desk with rows that the receiver takes over too.
    for (const Pokladna& document : documents)
        if (!document.zrupo && !document.stapo)
            requireInterimAccount(books, posting::Payment::of(document));
    const QString documentPath = resolvePath(folder, documentFileName(desk, period));
    const QString linePath = resolvePath(folder, lineFileName(desk, period));
    const Dataset documentRows = Dataset::of(documents), lineRows = Dataset::of(lines);
    const EarlierPair earlier({documentPath, linePath});
    formats::writeDbfs({{documentPath, documentRows}, {linePath, lineRows}});

    try {
        books.transaction([&] {
            for (const Pokladna& document : documents) {
                if (document.zrupo)
                    continue;
                if (onDocument)
                    onDocument(document);
                const posting::Payment payment = posting::rereadUnchanged(books, posting::Payment::of(document));
                const int interim = payment.state.passedClosing ? 0 : requireInterimAccount(books, payment);
                posting::moveRemainder(books, payment, interim, locks, posting::AfterMove::Posted);
            }
        });
    } catch (...) {
        // A pair whose rows stayed open here must not reach the receiver.
        earlier.putBack();
        throw;
    }
    return {documentPath, linePath};
}

std::vector<std::size_t> CashPair::lineIndicesOf(const Pokladna& document) const
{
    static const std::vector<std::size_t> none;
    const auto byId = document.id.isEmpty() ? linesById.end() : linesById.find(document.id);
    const auto byPlace =
        linesByPlace.find({isReceipt(document) ? "PP" : "PV", document.oznpo, document.cvupo, document.dpor});
    const std::vector<std::size_t>& named = byId == linesById.end() ? none : *byId;
    const std::vector<std::size_t>& placed = byPlace == linesByPlace.end() ? none : byPlace->second;
    std::vector<std::size_t> at;
    std::ranges::merge(named, placed, std::back_inserter(at));
    return at;
}

std::vector<Hlaknif> CashPair::linesOf(const Pokladna& document) const
{
    const std::vector<std::size_t> at = lineIndicesOf(document);
    std::vector<Hlaknif> found;
    found.reserve(at.size());
    for (const std::size_t line : at)
        found.push_back(lines[line]);
    return found;
}

CashPair readCashPair(const QString& documentFile, const QString& lineFile)
{
    CashPair pair{.documentFile = documentFile, .lineFile = lineFile};
    Records documents = readRecords(documentFile, formats::CodePage::Windows1250);
    pair.older = indexOf(documents.fields, u"NAZ2PO") < 0;
    if (pair.older)
        documents = readRecords(documentFile, formats::CodePage::Dos852);
    if (indexOf(documents.fields, u"OZNPO") < 0 || indexOf(documents.fields, u"OBDPO") < 0 ||
        indexOf(documents.fields, u"CVUPO") < 0)
        refuse("Soubor " + nameOf(documentFile) + " není exportem pokladny.");
    const RowReader<Pokladna> documentOf(documents, documentFile);
    QSet<QString> earlierIds;
    for (const formats::DbfRecord& record : documents.records) {
        Pokladna document = documentOf(record);
        if (pair.older)
            document.obdpo = wholePeriod(document.obdpo);
        if (!document.obdpo.isCalendarMonth())
            badRecord(documentFile, record.recno, "pole OBDPO má nepřípustnou hodnotu.");
        // Our desk keeps a document as a receipt or an expense: the balance would move by the difference.
        if ((!document.caspop.isZero() && !document.caspov.isZero()) ||
            (!document.caspopm.isZero() && !document.caspovm.isZero()))
            badRecord(documentFile, record.recno, "doklad má příjem i výdej.");
        if (!pair.documents.empty() && (document.oznpo != pair.desk() || document.obdpo != pair.period()))
            badRecord(documentFile, record.recno, "jiná pokladna nebo jiné období než v první větě.");
        // A line is stored under the header that came before it: without one it would stand as a document of its own,
        // which the desk's balance never took.
        if (isLineOfSplit(document) && !earlierIds.contains(document.idh))
            badRecord(documentFile, record.recno, "řádek rozpisu nemá v souboru před sebou hlavičku svého dokladu.");
        earlierIds.insert(document.id);
        pair.documents.push_back(document);
        pair.documentRecords.push_back(record.recno);
    }
    if (pair.documents.empty())
        refuse("Soubor " + nameOf(documentFile) + " neobsahuje žádné pohyby.");

    const Records lines = readRecords(lineFile, formats::CodePage::Windows1250);
    const RowReader<Hlaknif> lineOf(lines, lineFile);
    for (const formats::DbfRecord& record : lines.records) {
        pair.lines.push_back(lineOf(record));
        pair.lineRecords.push_back(record.recno);
    }
    for (std::size_t at = 0; at < pair.lines.size(); ++at) {
        const Hlaknif& line = pair.lines[at];
        if (!line.did.isEmpty())
            pair.linesById[line.did].push_back(at);
        else
            pair.linesByPlace[{line.dtyp, line.ddruh, line.dintcis, line.dpor}].push_back(at);
    }
    requireBalancedLines(pair);
    requireLinesOfPosted(pair);
    return pair;
}

void requireCashPeriod(Books& books, const CashPair& pair)
{
    // Where each desk keeps a period of its own, the company's is the lowest of them: the desk may be past the month.
    if (yymm(pair.period()) != yymm(books.dod.row().dobdp) || pair.period() < posting::obd_pokl(books, pair.desk()))
        throw Refusal("Období pokladny (" + pair.period().toString() + ") není v souladu s aktuálním obdobím.");
}

namespace {

void requireDocumentsIn(const Pokl& desk, const CashPair& pair)
{
    for (const Pokladna& document : pair.documents)
        requireRowsInDeskCurrency(desk, document.cizmpo ? document.menapo.trimmed() : "Kč", nameOf(pair.documentFile));
}

} // namespace

void requireDeskCurrency(Books& books, const CashPair& pair)
{
    if (const auto desk = books.pokl.find(Pokl::Drupo == pair.desk()))
        requireDocumentsIn(*desk, pair);
}

bool deskHoldsMonth(Books& books, const CashPair& pair)
{
    bool holds = false;
    const int month = yymm(pair.period());
    books.pokladna.where(Pokladna::Oznpo == pair.desk()).forEach([&](const Pokladna& row) {
        holds = holds || yymm(row.obdpo) == month;
    });
    return holds;
}

QString sourceOf(const CashPair& pair, const Pokladna& sent)
{
    const QString file = "PO_" + exchangeStem(pair.desk(), pair.period()) + u' ';
    if (!sent.id.trimmed().isEmpty())
        return file + sent.id.trimmed();
    return file + (isReceipt(sent) ? u'P' : u'V') + u' ' + QString::number(sent.cvupo) + u' ' +
           QString::number(sent.dpor);
}

int storeCashPair(Books& books, const CashPair& pair, const posting::PostingLocks& locks)
{
    return books.transaction([&] {
        requireCashPeriod(books, pair);
        const auto found = books.pokl.find(Pokl::Drupo == pair.desk());
        if (!found)
            refuse("Pokladna " + pair.desk() + " nemohla být nahrána.");
        Pokl desk = *found;
        requireDocumentsIn(desk, pair);
        std::map<std::tuple<int, bool, qint64, int>, QString> held;
        // What a taken row keeps of its source outlives the user's corrections of its amounts, even of its direction.
        QHash<QString, QString> heldSources;
        books.pokladna.where(Pokladna::Oznpo == desk.drupo && Pokladna::Obdpo == pair.period())
            .forEach([&](const Pokladna& row) {
                held.emplace(placeOf(row), row.id);
                if (!row.tip.trimmed().isEmpty())
                    heldSources.insert(row.tip.trimmed(), row.id);
            });

        // The sender's IDs of split headers, and the IDs that those headers have here.
        QHash<QString, QString> headers;
        const Pokl before = desk;
        int stored = 0;
        for (const Pokladna& sent : pair.documents) {
            if (const auto found = held.find(placeOf(sent)); found != held.end()) {
                headers.insert(sent.id, found->second);
                continue;
            }
            if (const auto found = heldSources.constFind(sourceOf(pair, sent)); found != heldSources.cend()) {
                headers.insert(sent.id, *found);
                continue;
            }
            Pokladna row = received(sent, desk);
            const QString origin = "Soubor " + nameOf(pair.documentFile) + ", věta " +
                                   QString::number(pair.documentRecords[std::size_t(&sent - pair.documents.data())]);
            requireVatPayerFor(books, row, origin);
            // A document left open is posted here later, where its tax details can still be put right.
            if (row.zrupo) {
                requireKnownTaxKind(books, row, origin);
                requireBalancedTaxDocument(books, row, origin);
            }
            if (isLineOfSplit(sent))
                row.idh = headers.value(sent.idh);
            row.id = posting::newDocumentId(books.pokladna, "P");
            row.tip = sourceOf(pair, sent);
            row.uzivatel = books.station.uz_cislo;
            row = books.pokladna.append(row);
            // The desk holds that place now: a file that has it twice brings it once.
            held.emplace(placeOf(row), row.id);
            heldSources.insert(row.tip.trimmed(), row.id);
            if (!sent.id.isEmpty())
                headers.insert(sent.id, row.id);
            if (row.zrupo) {
                posting::Posting posting = posting::uctpoklp(books, row);
                for (const std::size_t at : pair.lineIndicesOf(sent)) {
                    const Hlaknif& line = pair.lines[at];
                    requireKnownCodes(books, line, pair.lineFile, pair.lineRecords[at]);
                    posting.add(row.obdpo, posting::PostingLine{.ucet = line.ucet,
                                                                .str = line.str,
                                                                .zak = line.zak,
                                                                .md = line.md,
                                                                .dal = line.dal,
                                                                .sparzn = line.sparzn});
                }
                posting.commit(locks);
            }
            if (!isLineOfSplit(sent)) {
                followRow(desk, row);
                requireBalanceNotBelowZero(desk, origin);
            }
            ++stored;
        }
        books.pokl.update(before, desk);
        return stored;
    });
}

std::vector<ExchangeFile> documentFilesIn(const QString& folder)
{
    std::vector<ExchangeFile> files;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString name = entry.fileName();
        if (name.startsWith("PO", Qt::CaseInsensitive) && name.endsWith(".DBF", Qt::CaseInsensitive))
            files.push_back({.soubor = name, .datum = entry.lastModified().date()});
    }
    return files;
}

namespace {

QString backupOf(const QString& path)
{
    return path.left(path.size() - 3) + (path.endsWith(".dbf") ? "bak" : "BAK");
}

} // namespace

void keepAsBackup(const QString& documentFile, const QString& lineFile)
{
    const QString documentBackup = backupOf(documentFile), lineBackup = backupOf(lineFile);
    formats::copyFile(documentFile, documentBackup);
    try {
        formats::copyFile(lineFile, lineBackup);
    } catch (const FileError&) {
        // Half a pair of backups would not belong to either read.
        QFile::remove(documentBackup);
        throw;
    }
    if (!QFile::remove(documentFile))
        throw FileError(documentFile, "nelze odstranit.");
    if (!QFile::remove(lineFile)) {
        // The documents file goes back beside its lines, so that the pair is read again as one.
        QFile::copy(documentBackup, documentFile);
        throw FileError(lineFile, "nelze odstranit.");
    }
}

} // namespace obrix::cash

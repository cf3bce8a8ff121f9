#include "saldo/rules/remittance.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/store/sql.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/outside_text.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"
#include "posting/rules/taken_files.h"
#include "saldo/rules/write_off.h"

#include <QFileInfo>

#include <QRegularExpression>
#include <algorithm>

#include <map>
#include <set>

namespace obrix::saldo {

namespace {

using posting::Side;

constexpr qint64 largestFile = 10 << 20;
const Decimal largestAmount = Decimal(100'000'000'000LL);

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

/// The digits at the start of a text, as a number; 0 when it does not start with one.
qint64 leadingNumber(QStringView text)
{
    qint64 number = 0;
    for (int at = 0; at < text.size() && at < 18 && text[at].isDigit() && text[at].unicode() < 128; ++at)
        number = number * 10 + text[at].digitValue();
    return number;
}

/// The variable symbol of the last ten characters of a field.
qint64 lastTen(QStringView field)
{
    const QStringView trimmed = field.trimmed();
    return leadingNumber(trimmed.right(10));
}

/// The variable symbol of a field read whole: one of more than ten digits is refused with the file and line.
qint64 wholeSymbol(const QString& field, const QString& name, int line)
{
    const qint64 symbol = leadingNumber(field.trimmed());
    if (symbol >= 10'000'000'000LL)
        throw Refusal(QString("Soubor %1, řádek %2: chybný variabilní symbol.").arg(name).arg(line));
    return symbol;
}

/// The decimal number at the start of a text whose decimals follow a comma. Accounting programs write a negative
/// amount with its minus behind it, "1234,50-", and that minus alone after the number counts as its sign. A second
/// separator behind the decimals means that the first one grouped thousands ("1.500,00"): read up to it, the amount
/// would be a thousandfold short, so it is refused, and so is a stray character among the digits ("28O,80"), which
/// would end the amount before them; a currency code behind the number is passed over.
Decimal leadingAmount(const QString& text, const QString& name, int line)
{
    static const QRegularExpression number(R"(^-?[0-9]*(,[0-9]*)?)");
    QString digits = number.match(text).captured(0);
    const QStringView rest = QStringView(text).sliced(digits.size());
    if ((digits.contains(',') && rest.startsWith(',')) ||
        std::ranges::any_of(rest, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw Refusal(QString("Soubor %1, řádek %2: chybná částka.").arg(name).arg(line));
    const bool minusBehind = text.size() == digits.size() + 1 && text.endsWith('-') &&
                             std::ranges::any_of(digits, [](QChar c) { return c.isDigit(); });
    if (minusBehind && digits.startsWith('-'))
        throw Refusal(QString("Soubor %1, řádek %2: chybná částka.").arg(name).arg(line));
    if (minusBehind)
        digits.prepend('-');
    digits.replace(',', '.');
    if (digits.isEmpty() || digits == "-" || digits == "." || digits == "-.")
        return {};
    if (digits.endsWith('.'))
        digits.chop(1);
    if (digits.startsWith('.') || digits.startsWith("-."))
        digits.insert(digits.indexOf('.'), '0');
    const auto amount = digits.size() <= 30 ? Decimal::parse(digits) : std::nullopt;
    // Compared in haléře: a text of many decimals compared as it stands would not fit the comparison's digits.
    if (!amount || amount->round(2) != *amount || amount->round(2).abs() >= largestAmount)
        throw Refusal(QString("Soubor %1, řádek %2: chybná částka.").arg(name).arg(line));
    return amount->round(2);
}

Decimal csvAmount(QString field, const QString& name, int line)
{
    field.replace('.', ',');
    field.remove(' ');
    return leadingAmount(field, name, line);
}

Decimal tescoAmount(QString field, const QString& name, int line)
{
    field.remove(',');
    field.remove(' ');
    field.replace('.', ',');
    return leadingAmount(field, name, line);
}

/// D.M.YYYY; a sign or any other character than digits and points gives no date, which `Reading::add` refuses.
QDate dayMonthYear(const QString& field)
{
    const QString text = field.trimmed();
    if (!std::ranges::all_of(text, [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); }))
        return {};
    return QDate::fromString(text, "d.M.yyyy");
}

/// YYYY-MM-DD, the year in its first four characters, the month and the day in the 6th and 7th and the 9th and 10th;
/// a letter or a sign among them gives no date, which `Reading::add` refuses, rather than the digits before it.
QDate yearMonthDay(const QString& field)
{
    const QString text = field.trimmed();
    const auto digits = [&](int from, int count) {
        return std::ranges::all_of(QStringView(text).mid(from, count), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (text.size() < 10 || !digits(0, 4) || !digits(5, 2) || !digits(8, 2))
        return {};
    return QDate(int(leadingNumber(QStringView(text).mid(0, 4))), int(leadingNumber(QStringView(text).mid(5, 2))),
                 int(leadingNumber(QStringView(text).mid(8, 2))));
}

/// `nacti_radek_csv`: the fields before each of the first `count` semicolons; none when the line has fewer.
std::optional<QStringList> fields(const QString& line, int count)
{
    QStringList split = line.split(';');
    if (split.size() <= count)
        return std::nullopt;
    split.resize(count);
    return split;
}

/// A line without the blanks behind it, which an editor may add or cut.
QStringView withoutBlanksBehind(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t' || line[end - 1] == u'\x1A'))
        --end;
    return line.first(end);
}

/// The file as its lines: a copy saved again by an editor or sent by a transfer that changes line ends, with a UTF-8
/// mark, blanks behind its lines or blank lines behind its last one, holds the same payments, and is known by this.
QString linesFingerprintOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    static const QRegularExpression breaks("\r\n|\r|\n");
    QStringList lines = QString::fromLatin1(bytes).split(breaks);
    for (QString& line : lines)
        line.truncate(withoutBlanksBehind(line).size());
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Never the fingerprint of the bytes of a file.
    return posting::fingerprintOf(("lines\x1f" + lines.join(u'\n')).toLatin1());
}

struct Reading {
    QString name;
    QStringList lines;
    /// Whether the last line ends with its break: one that does not may have been cut short.
    bool endsWithBreak = true;
    Remittance result;
    posting::RowPrints prints;

    /// A line on its own, with the side that its block gives it, and how many lines the same came before it: a chain
    /// that sends its list again with lines added repeats the old ones as they were.
    QString fingerprintOf(const RemittanceLine& line)
    {
        const QString text = line.smer + u'\x1f' + withoutBlanksBehind(lines[line.radek - 1]).toString();
        return QString::fromLatin1(prints.add(text.toUtf8()).toHex());
    }

    /// Takes a line that names an invoice; the readers pass over one that does not, such as a row of titles or
    /// totals, whatever its other fields hold. Its date is shown for confirmation, while the invoice, as after any
    /// write-off, takes the working date as its date paid; a date field that is not blank and reads as no date
    /// (31.02.2012, a sign, a letter) refuses the file, which may not be the list it seems.
    void add(RemittanceLine line, const QString& dateField = {})
    {
        if (line.vs <= 0)
            return;
        if (line.datum.isNull() && !dateField.trimmed().isEmpty())
            throw Refusal(QString("Soubor %1, řádek %2: chybné datum.").arg(name).arg(line.radek));
        line.otisk = fingerprintOf(line);
        result.lines.push_back(std::move(line));
    }
};

void requireFirstLine(const Reading& file, const QStringList& texts, const QString& message)
{
    for (const QString& text : texts)
        if (!file.lines.front().contains(text))
            throw Refusal(message);
}

void readAholdPayment(Reading& file)
{
    requireFirstLine(file, {"Odesilatel:", "AHOLD"}, "První řádek souboru neobsahuje texty 'Odesilatel:' a 'AHOLD'.");
    for (int at = 1; at < file.lines.size(); ++at)
        if (const auto field = fields(file.lines[at], 9); field && lastTen((*field)[0]) > 0)
            file.add({.smer = "O",
                      .vs = lastTen((*field)[0]),
                      .datum = dayMonthYear((*field)[2]),
                      .castka = csvAmount((*field)[4], file.name, at + 1),
                      .zapoc = csvAmount((*field)[7], file.name, at + 1),
                      .pl_skonto = csvAmount((*field)[6], file.name, at + 1),
                      .radek = at + 1},
                     (*field)[2]);
}

void readAholdOffset(Reading& file)
{
    requireFirstLine(file, {"Oznameni o provedeni vzajemneho zapoctu"},
                     "První řádek souboru neobsahuje text 'Oznameni o provedeni vzajemneho zapoctu'.");
    QString block;
    for (int at = 0; at < file.lines.size(); ++at) {
        const QString& line = file.lines[at];
        if (block.isEmpty()) {
            if (line.contains("Nase pohledavky"))
                block = "D";
            else if (line.contains("Nase zavazky"))
                block = "O";
        } else if (line.contains("Celkem")) {
            block.clear();
        } else if (const auto field = fields(line, 4); field && lastTen((*field)[0]) > 0) {
            file.add({.smer = block,
                      .vs = lastTen((*field)[0]),
                      .datum = yearMonthDay((*field)[1]),
                      .castka = csvAmount((*field)[2], file.name, at + 1),
                      .zapoc = csvAmount((*field)[3], file.name, at + 1),
                      .radek = at + 1},
                     (*field)[1]);
        }
    }
}

void readTescoPayment(Reading& file)
{
    const auto header = file.lines.mid(0, 20);
    if (!std::ranges::any_of(header,
                             [](const QString& line) { return line.contains("Hrazeno") && line.contains("Tesco"); }))
        throw Refusal("Soubor neobsahuje v hlavičce texty 'Hrazeno' a 'Tesco'.");
    for (int at = 1; at < file.lines.size(); ++at) {
        const QString& line = file.lines[at];
        const QString symbol = line.mid(0, 10).trimmed(), second = line.mid(14, 10).trimmed(),
                      amount = line.mid(66, 14).trimmed();
        if (leadingNumber(symbol) == 0 || leadingNumber(second) == 0 || leadingNumber(amount) == 0)
            continue;
        // The amount ends in column 80: a last line cut before it would give only its first digits.
        if (at + 1 == file.lines.size() && !file.endsWithBreak && line.size() < 80)
            throw Refusal(QString("Soubor %1, řádek %2: řádek je neúplný.").arg(file.name).arg(at + 1));
        file.result.pairingMark = QString::number(leadingNumber(second));
        const Decimal paid = tescoAmount(amount, file.name, at + 1);
        file.add({.smer = "O", .vs = lastTen(symbol), .castka = paid, .zapoc = paid, .radek = at + 1});
    }
}

void readVukPayment(Reading& file)
{
    requireFirstLine(file, {"Type of Record", "10"}, "První řádek souboru neobsahuje texty 'Type of Record' a '10'.");
    for (int at = 1; at < file.lines.size(); ++at)
        if (const auto field = fields(file.lines[at], 9); field && wholeSymbol((*field)[2], file.name, at + 1) > 0)
            file.add({.smer = "O",
                      .vs = wholeSymbol((*field)[2], file.name, at + 1),
                      .datum = dayMonthYear((*field)[1]),
                      .castka = csvAmount((*field)[7], file.name, at + 1),
                      .zapoc = csvAmount((*field)[8], file.name, at + 1),
                      .radek = at + 1},
                     (*field)[1]);
}

/// The invoices of a variable symbol, in the order of symbols and then of records.
/// Lists of values short enough for one statement each.
template <class T>
std::vector<std::vector<T>> inChunks(const std::set<T>& values)
{
    constexpr std::size_t chunk = 500;
    std::vector<std::vector<T>> chunks;
    for (const T& value : values) {
        if (chunks.empty() || chunks.back().size() == chunk)
            chunks.emplace_back();
        chunks.back().push_back(value);
    }
    return chunks;
}

/// The invoices of those variable symbols, each symbol's in record order. Only the fields that matching looks at are
/// read: the write-off reads its invoices whole again.
std::map<qint64, std::vector<Faktury>> invoicesOfSymbols(Books& books, const std::set<qint64>& symbols)
{
    std::map<qint64, std::vector<Faktury>> invoices;
    for (const std::vector<qint64>& chunk : inChunks(symbols))
        Sql("SELECT CISFA, ID, AD1FA, ZBYFA, ZRUFA, SMEFA FROM invoices ORDER BY recno")
            .with("invoices", books.faktury.where(oneOf(Faktury::Cisfa, chunk)))
            .forEach([&](const SqlRow& row) {
                Faktury& invoice = invoices[row.get(0, Faktury::Cisfa)].emplace_back();
                invoice.cisfa = row.get(0, Faktury::Cisfa);
                invoice.id = row.get(1, Faktury::Id);
                invoice.ad1fa = row.get(2, Faktury::Ad1fa);
                invoice.zbyfa = row.get(3, Faktury::Zbyfa);
                invoice.zrufa = row.get(4, Faktury::Zrufa);
                invoice.smefa = row.get(5, Faktury::Smefa);
            });
    return invoices;
}

/// The invoice that a line of a chain's list means: its own side's open one, else its own side's settled one, else
/// the other side's, in the same order.
const Faktury* invoiceOf(const RemittanceLine& line, const std::vector<Faktury>& candidates)
{
    const bool ownSide = line.smer == "D";
    for (const bool other : {false, true})
        for (const bool settledToo : {false, true})
            for (const Faktury& invoice : candidates)
                if (((invoice.smefa == "D") == (ownSide != other)) && (settledToo || !invoice.zrufa))
                    return &invoice;
    return nullptr;
}

/// The remainder that the confirmation shows for the invoice: nothing of one that is settled.
Decimal shownRemainder(const Faktury& invoice)
{
    return invoice.zrufa ? Decimal() : invoice.zbyfa;
}

/// Refuses when an invoice is not as the lines were matched with it: another station has settled or written it off
/// meanwhile, perhaps from the same file.
void requireAsMatched(const std::vector<RemittanceLine>& lines, const std::map<QString, Faktury>& invoices)
{
    for (const RemittanceLine& line : lines)
        if (const auto found = invoices.find(line.idfa);
            found != invoices.end() && shownRemainder(found->second) != line.zbyfa)
            throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
}

} // namespace

Remittance parseRemittance(RemittanceKind kind, QByteArrayView bytes, const QString& name)
{
    if (bytes.size() > largestFile || bytes.contains('\0'))
        throw Refusal(QString("Soubor %1 nelze načíst.").arg(name));
    Reading file{.name = name};
    static const QRegularExpression breaks("\r\n|\r|\n");
    file.lines = formats::decode(bytes).split(breaks);
    file.endsWithBreak = bytes.endsWith('\n') || bytes.endsWith('\r');
    if (!file.lines.isEmpty() && file.lines.back().isEmpty())
        file.lines.removeLast();
    if (file.lines.isEmpty())
        throw Refusal("Soubor je prázdný.");
    switch (kind) {
    case RemittanceKind::AholdPayment:
        readAholdPayment(file);
        break;
    case RemittanceKind::AholdOffset:
        readAholdOffset(file);
        break;
    case RemittanceKind::TescoPayment:
        // Its columns are counted in letters of one byte each: in UTF-8 a letter with a diacritic before the amount
        // would move the amount's columns.
        if (const auto line = posting::firstUtf8Line(bytes))
            throw Refusal(QString("Soubor %1, řádek %2: soubor není v kódu Windows-1250.").arg(name).arg(*line));
        readTescoPayment(file);
        break;
    case RemittanceKind::VukPayment:
        readVukPayment(file);
        break;
    }
    file.result.source = name;
    file.result.fingerprint = posting::fingerprintOf(bytes);
    file.result.linesFingerprint = linesFingerprintOf(bytes);
    file.result.bytes = bytes.toByteArray();
    return file.result;
}

Remittance readRemittance(RemittanceKind kind, const QString& path)
{
    QByteArray bytes;
    try {
        bytes = formats::readBytes(path, largestFile);
    } catch (const Error&) {
        throw Refusal(QString("Soubor %1 nelze načíst.").arg(nameOf(path)));
    }
    Remittance file = parseRemittance(kind, bytes, nameOf(path));
    file.source = path;
    return file;
}

void refuseWrittenOffBefore(Books& books, const Remittance& file)
{
    posting::refuseTakenBefore(books, file.source, file.fingerprint);
    posting::refuseTakenBefore(books, file.source, file.linesFingerprint);
}

WrittenOffBefore grownFrom(Books& books, const Remittance& file, const std::set<QString>& taken)
{
    // Where each line ends, and where its break does, split as the reader splits them.
    const QByteArrayView bytes = file.bytes;
    std::vector<std::pair<qsizetype, qsizetype>> ends;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const qsizetype breakEnd = end + (bytes.sliced(end).startsWith("\r\n") ? 2 : end < bytes.size() ? 1 : 0);
        ends.emplace_back(end, breakEnd);
        at = breakEnd;
    }
    QString fingerprint;
    const qint64 lines = posting::linesOfTakenBytes(bytes, ends, taken, fingerprint);
    // Lines recorded on their own are told apart one by one, as lines of a list grown from a newer one are. The bytes
    // may as well end before the first data line, as those of a list that held its header alone do.
    WrittenOffBefore before;
    if (lines == 0)
        return before;
    for (const RemittanceLine& line : file.lines)
        if (line.radek <= lines && !taken.contains(line.otisk))
            before.fingerprints.insert(line.otisk);
    if (before.fingerprints.empty())
        return before;
    if (std::ranges::all_of(file.lines, [&](const RemittanceLine& line) {
            return before.fingerprints.contains(line.otisk) || taken.contains(line.otisk);
        }))
        posting::refuseTakenBefore(books, file.source, fingerprint);
    before.lines = int(lines);
    before.date = posting::takenBefore(books, fingerprint).value_or(posting::TakenFile{}).datum;
    return before;
}

WrittenOffBefore writtenOffBefore(Books& books, const Remittance& file, const std::set<QString>& taken)
{
    WrittenOffBefore before;
    QString first;
    for (const RemittanceLine& line : file.lines)
        if (taken.contains(line.otisk)) {
            if (first.isEmpty())
                first = line.otisk;
            ++before.lines;
            before.fingerprints.insert(line.otisk);
        }
    if (before.lines == 0)
        return before;
    if (before.lines == int(file.lines.size()))
        posting::refuseTakenBefore(books, file.source, first);
    before.date = posting::takenBefore(books, first).value_or(posting::TakenFile{}).datum;
    return before;
}

void passWrittenOff(Remittance& file, const WrittenOffBefore& before, bool leaveOut)
{
    if (leaveOut) {
        std::erase_if(file.lines, [&](const RemittanceLine& line) { return before.fingerprints.contains(line.otisk); });
        return;
    }
    // Taken as new payments, they are written off without a record of their own: the one of their look-alike stands.
    for (RemittanceLine& line : file.lines)
        if (before.fingerprints.contains(line.otisk))
            line.otisk.clear();
}

void matchInvoices(Books& books, std::vector<RemittanceLine>& lines)
{
    std::set<qint64> symbols;
    for (const RemittanceLine& line : lines)
        symbols.insert(line.vs);
    const std::map<qint64, std::vector<Faktury>> invoices = invoicesOfSymbols(books, symbols);
    for (RemittanceLine& line : lines) {
        const auto candidates = invoices.find(line.vs);
        const Faktury* found = candidates == invoices.end() ? nullptr : invoiceOf(line, candidates->second);
        line.idfa = found ? found->id : QString();
        line.ad1fa = found ? found->ad1fa : QString();
        line.zbyfa = found ? shownRemainder(*found) : Decimal();
    }
}

bool differs(const RemittanceLine& line)
{
    return line.zbyfa != line.zapoc + line.pl_skonto;
}

RemittanceTotals totalsOf(const std::vector<RemittanceLine>& lines)
{
    RemittanceTotals totals;
    for (const RemittanceLine& line : lines) {
        (line.smer == "O" ? totals.receivables : totals.payables) += line.zapoc;
        if (line.idfa.isEmpty()) {
            ++totals.notFound;
            continue;
        }
        ++totals.found;
        if (line.zbyfa < line.zapoc + line.pl_skonto)
            ++totals.overpaid;
    }
    return totals;
}

void checkRemittanceAccounts(Books& books, const RemittanceAccounts& accounts, const std::vector<RemittanceLine>& lines)
{
    const auto check = [&](const posting::Allocation& allocation) {
        if (const auto fault = posting::checkAllocation(books, allocation))
            throw Refusal(fault->message);
    };
    check(accounts.settlement);
    if (std::ranges::any_of(lines, [](const RemittanceLine& line) { return !line.pl_skonto.isZero(); }))
        check(accounts.discount);
}

int writeOffRemittance(Books& books, const Remittance& file, const RemittanceAccounts& accounts,
                       const posting::PostingLocks&)
{
    const std::vector<RemittanceLine>& lines = file.lines;
    return books.transaction([&] {
        // The chart and the centres as they stand now: another station may have changed them since the confirmation.
        checkRemittanceAccounts(books, accounts, lines);
        // The invoices are read once, and a line meets them as the lines before it have left them.
        std::set<QString> ids;
        for (const RemittanceLine& line : lines)
            if (!line.idfa.isEmpty())
                ids.insert(line.idfa);
        std::map<QString, Faktury> invoices, before;
        for (const std::vector<QString>& chunk : inChunks(ids))
            for (Faktury& invoice : books.faktury.where(oneOf(Faktury::Id, chunk)).rows())
                invoices.try_emplace(invoice.id, std::move(invoice));
        requireAsMatched(lines, invoices);
        // The same payments sent again, under another name or the ".BAK" one, would be written off twice.
        posting::takeFile(books, file.source, file.fingerprint);
        posting::takeFile(books, file.source, file.linesFingerprint);
        // And so would the lines of a list sent again with others added, which another station may have written off
        // since they were left out.
        const std::set<QString> taken = posting::takenFingerprints(books);
        std::vector<posting::TakenFile> linesTaken;
        const Dod company = books.dod.row();
        // The open period of each side and invoice type.
        std::map<std::pair<QString, QString>, Period> periods;
        std::vector<Plafa> logged;
        std::vector<Hlaknif> journal;
        logged.reserve(lines.size());
        journal.reserve(3 * lines.size());
        int written = 0;
        // Few accounts serve a whole list.
        const posting::ChartHolds holds = posting::rememberedChart(books);
        for (const RemittanceLine& line : lines) {
            const auto found = line.idfa.isEmpty() ? invoices.end() : invoices.find(line.idfa);
            const Decimal amount = line.zapoc + line.pl_skonto;
            if (found == invoices.end() || (amount.isZero() && line.zapoc.isZero() && line.pl_skonto.isZero()))
                continue;
            Faktury& invoice = found->second;
            const Side own = posting::bookOfSide(invoice.smefa) == posting::Book::Suppliers ? Side::Md : Side::Dal;
            const auto lineOf = [&](Side side, const posting::Allocation& where, const Decimal& sum) {
                posting::PostingLine made = posting::lineOn(side, where, sum);
                made.sparzn = accounts.mark;
                return made;
            };
            posting::SaldoChange change{.amount = amount,
                                        .lines = {lineOf(own, {invoice.anufa, invoice.strfa}, amount)}};
            if (!line.zapoc.isZero())
                change.lines.push_back(lineOf(posting::opposite(own), accounts.settlement, line.zapoc));
            if (!line.pl_skonto.isZero())
                change.lines.push_back(lineOf(posting::opposite(own), accounts.discount, line.pl_skonto));
            // The lists state CZK only: the currency falls in the same share.
            change.currencyAmount = posting::currencyShare(invoice, amount);
            const auto [period, isNew] = periods.try_emplace({invoice.smefa, invoice.drufa});
            if (isNew)
                period->second = posting::openPeriod(books, invoice.smefa, invoice.drufa);
            posting::SaldoChangeWrites writes = posting::saldoChangeWrites(
                books, company, invoice, change, std::max(invoice.obdfa, period->second), holds);
            before.try_emplace(invoice.id, invoice);
            invoice = std::move(writes.invoice);
            logged.push_back(std::move(writes.logged));
            std::ranges::move(writes.lines, std::back_inserter(journal));
            ++written;
            if (line.otisk.isEmpty())
                continue;
            if (taken.contains(line.otisk))
                posting::refuseTakenBefore(books, file.source, line.otisk);
            linesTaken.push_back({.sha256 = line.otisk,
                                  .soubor = file.source,
                                  .datum = books.station.datum,
                                  .prijato = true,
                                  .uzivatel = books.station.uz_cislo});
        }
        posting::takenFiles(books).appendAll(linesTaken);
        books.plafa.appendAll(logged);
        books.hlaknif.appendAll(journal);
        for (const auto& [id, read] : before)
            books.faktury.update(read, invoices.at(id));
        return written;
    });
}

QString backupName(const QString& path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    const QString base = dot < 0 ? name : name.left(dot);
    return file.dir().filePath(base + ".BAK");
}

} // namespace obrix::saldo

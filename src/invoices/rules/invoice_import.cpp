#include "invoices/rules/invoice_import.h"

#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/platform/outside_program.h"
#include "framework/store/scratch_folder.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/unique_names.h"
#include "invoices/rules/taken_invoices.h"
#include "invoices/rules/transfer.h"
#include "posting/rules/outside_text.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace obrix::invoices {

namespace {

constexpr qint64 largestText = qint64(64) << 20;
constexpr int longestLine = 512;

[[noreturn]] void refuse(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop);
}

/// Numbers of the text file: leading blanks, an optional minus, then digits up to the first other character.
std::optional<qint64> leadingNumber(QByteArrayView field)
{
    qsizetype at = 0;
    while (at < field.size() && field[at] == ' ')
        ++at;
    const bool negative = at < field.size() && field[at] == '-';
    at += negative;
    qint64 number = 0;
    for (int digits = 0; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at, ++digits) {
        if (digits == 18)
            return std::nullopt;
        number = number * 10 + (field[at] - '0');
    }
    return negative ? -number : number;
}

/// Blanks alone, or digits with an optional minus before them and blanks around them.
bool isWholeNumber(QByteArrayView field)
{
    const QByteArrayView text = field.trimmed();
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    return (text.isEmpty() || !digits.isEmpty()) &&
           std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

/// How many lines of the text file begin with the mark of a header and with that of a line, in one pass over it.
struct LineKinds {
    qsizetype headers = 0;
    qsizetype lines = 0;
};
LineKinds linesOfKinds(QByteArrayView bytes)
{
    LineKinds kinds;
    const auto count = [&](char first) {
        kinds.headers += first == '1';
        kinds.lines += first == '2';
    };
    if (!bytes.isEmpty())
        count(bytes.front());
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data(); at != end;) {
        const auto* const feed = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
        if (!feed || feed + 1 == end)
            break;
        at = feed + 1;
        count(*at);
    }
    return kinds;
}

/// One line of the text file, with its columns counted from 1.
class TextLine {
public:
    TextLine(QByteArrayView bytes, const QString& path, int number) : bytes_(bytes), path_(path), number_(number) {}

    QByteArrayView bytes(int column, int width) const
    {
        if (column > bytes_.size())
            return {};
        return bytes_.sliced(column - 1, std::min<qsizetype>(width, bytes_.size() - column + 1));
    }
    QString text(int column, int width, int kept) const
    {
        return formats::decode(bytes(column, width)).trimmed().left(kept);
    }
    /// A whole number for the field, refused when the field cannot hold it. A line that ends inside the number's
    /// columns is refused too: its numbers stand to the right of their columns, so the digits that were cut off are
    /// the lowest ones, and what is left would read as a far smaller amount.
    Decimal number(int column, int width, const Field& target, int decimals = 0) const
    {
        if (column <= bytes_.size() && bytes_.size() < column + width - 1)
            fail("řádek končí uprostřed čísla ve sloupcích " + QString::number(column) + "-" +
                 QString::number(column + width - 1));
        const QByteArrayView field = bytes(column, width);
        // An amount is a whole number of hundredths: one written with a decimal comma or point would be read as its
        // part before it, a hundred times smaller.
        if (decimals > 0 && !isWholeNumber(field))
            fail("částka ve sloupcích " + QString::number(column) + "-" + QString::number(column + width - 1) +
                 " není celé číslo haléřů");
        const std::optional<qint64> read = leadingNumber(field);
        const Decimal value = read ? Decimal::fromScaled(*read, decimals) : Decimal();
        if (!read || !target.fits(Value(value)))
            fail("číslo ve sloupcích " + QString::number(column) + "-" + QString::number(column + width - 1) +
                 " se nevejde do pole " + target.name);
        return value;
    }
    /// DDMMYYYY, blanks read as zeros. Zeros alone are no date; any other text that is no date (31022012, a sign)
    /// refuses the file rather than leave the invoice without the date that was meant.
    QDate date(int column) const
    {
        const QByteArrayView field = bytes(column, 8);
        std::array<char, 8> digits;
        digits.fill('0');
        std::ranges::replace_copy(field, digits.begin(), ' ', '0');
        if (std::ranges::all_of(digits, [](char c) { return c == '0'; }))
            return {};
        const auto part = [&](int from, int width) {
            int number = 0;
            for (int at = from; at < from + width; ++at)
                number = number * 10 + (digits[at] - '0');
            return number;
        };
        const QDate read = std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })
                               ? QDate(part(4, 4), part(2, 2), part(0, 2))
                               : QDate();
        if (!read.isValid())
            fail("chybné datum ve sloupcích " + QString::number(column) + "-" + QString::number(column + 7));
        return read;
    }
    [[noreturn]] void fail(const QString& reason) const
    {
        refuse("Soubor " + path_ + ", řádek " + QString::number(number_) + ": " + reason + ".");
    }

private:
    QByteArrayView bytes_;
    const QString& path_;
    int number_;
};

const Field& fieldOf(const auto& column)
{
    return column.field();
}

/// The invoice being read from the text file, with the totals that decide whether it is posted.
struct TextInvoice {
    std::size_t row = 0;
    QByteArray designation;
    Decimal debit, credit;
    /// Its lines by account and centre, as places in the lines read.
    std::map<std::pair<qint64, qint64>, std::size_t> lines;
};

Fakturyr textHeader(const TextLine& line, const Nastimp& setting, const ImportCompany& company)
{
    Fakturyr row{.drufa = setting.drf0, .smefa = "O", .dddfa = setting.drd0, .kodfa = zqsys3()};
    const qint64 period = leadingNumber(line.bytes(2, 6)).value_or(0);
    if (period % 100 >= 1 && period % 100 <= 12 && period / 100 >= 1900)
        row.obdfa = Period(static_cast<int>(period));
    row.cisfa = line.number(16, 10, fieldOf(Fakturyr::Cisfa)).toInteger();
    row.prifa = line.date(26);
    row.datfa = line.date(34);
    const qint64 centre = line.number(42, 3, fieldOf(Fakturyr::Strfa)).toInteger();
    row.strfa = setting.str != 0 ? setting.str : company.centres ? centre : 0;
    row.cfmfa = line.number(45, 10, fieldOf(Fakturyr::Cfmfa)).toInteger();
    row.ad1fa = line.text(55, 30, 20);
    row.ad2fa = line.text(85, 30, 20);
    row.casfa = line.number(115, 16, fieldOf(Fakturyr::Casfa), 2);
    row.casfa0 = line.number(131, 16, fieldOf(Fakturyr::Casfa0), 2);
    row.casfa1 = line.number(147, 16, fieldOf(Fakturyr::Casfa1), 2);
    row.casfa2 = line.number(163, 16, fieldOf(Fakturyr::Casfa2), 2);
    row.danfa1 = line.number(179, 16, fieldOf(Fakturyr::Danfa1), 2);
    row.danfa2 = line.number(195, 16, fieldOf(Fakturyr::Danfa2), 2);
    row.zalfa = line.number(221, 16, fieldOf(Fakturyr::Zalfa), 2);
    row.plcfa = row.casfa > 0;
    return row;
}

/// An invoice is posted when its lines balance on a positive total; else its lines wait for the user.
void finish(ImportedInvoices& read, const std::optional<TextInvoice>& invoice)
{
    if (!invoice)
        return;
    Fakturyr& row = read.rows[invoice->row];
    row.muc = row.zucfa = invoice->debit == invoice->credit && invoice->debit > 0;
}

void addTextLine(ImportedInvoices& read, TextInvoice& invoice, const TextLine& line, const Nastimp& setting,
                 const ImportCompany& company)
{
    qint64 account = line.number(16, 6, fieldOf(Doklfr::Ucet)).toInteger();
    if (account > 100000 && company.analyticDigits < 3)
        account /= 10;
    const qint64 centre = setting.str != 0 ? setting.str : line.number(22, 3, fieldOf(Doklfr::Str)).toInteger();
    const Decimal debit = line.number(25, 16, fieldOf(Doklfr::Md), 2);
    const Decimal credit = line.number(41, 16, fieldOf(Doklfr::Dal), 2);
    invoice.debit += debit;
    invoice.credit += credit;
    const Fakturyr& row = read.rows[invoice.row];
    const auto [place, added] = invoice.lines.try_emplace({account, centre}, read.lines.size());
    if (added) {
        if (read.lines.size() == mostTextLines)
            line.fail("soubor má víc než " + QString::number(mostTextLines) + " účetních řádků");
        read.lines.push_back({.ucet = static_cast<int>(account),
                              .str = static_cast<int>(centre),
                              .md = debit,
                              .dal = credit,
                              .vars = row.cisfa,
                              .koddo = row.kodfa});
        return;
    }
    Doklfr& merged = read.lines[place->second];
    merged.md += debit;
    merged.dal += credit;
    if (!fieldOf(Doklfr::Md).fits(Value(merged.md)) || !fieldOf(Doklfr::Dal).fits(Value(merged.dal)))
        line.fail("součet řádků účtu " + QString::number(account) + " se nevejde do pole");
}

/// The fields that the pair's readers take, and their types.
struct ForeignField {
    const char* name;
    FieldType type;
};

constexpr ForeignField invoiceFields[] = {
    {"VFCIS", FieldType::Number},  {"VFCAS", FieldType::Number},  {"VFDAV", FieldType::Date},
    {"VFDAS", FieldType::Date},    {"VFNA1", FieldType::Text},    {"VFNA2", FieldType::Text},
    {"VFUCT", FieldType::Text},    {"VFSPE", FieldType::Number},  {"VFTYP", FieldType::Number},
    {"VFPLA", FieldType::Number},  {"VFESO", FieldType::Number},  {"VFZUC", FieldType::Logical},
    {"VFCPR", FieldType::Number},  {"VFCFM", FieldType::Number},  {"VFCAS0", FieldType::Number},
    {"VFCAS1", FieldType::Number}, {"VFCAS2", FieldType::Number}, {"VFSDA1", FieldType::Number},
    {"VFSDA2", FieldType::Number},
};
constexpr ForeignField lineFields[] = {
    {"UCIS", FieldType::Number}, {"UTYP", FieldType::Number}, {"UUCT", FieldType::Number},
    {"USTR", FieldType::Number}, {"UMDA", FieldType::Number}, {"UDAL", FieldType::Number},
};

/// The records of a foreign table that are not deleted, as values by our field names. Each number is checked against
/// the field that it fills.
class ForeignTable {
public:
    ForeignTable(const QString& path, std::span<const ForeignField> wanted) : path_(path)
    {
        if (QFileInfo(path).size() > (qint64(256) << 20))
            refuse("Soubor " + path + " je příliš velký.");
        try {
            const formats::DbfFile file(path);
            for (const ForeignField& field : wanted) {
                const int at = indexOf(file.fields(), QString::fromLatin1(field.name));
                if (at < 0 || file.fields()[at].type != field.type)
                    missing(field.name);
                places_.push_back(at);
            }
            file.forEachRecord([&](const formats::DbfRecord& record) {
                if (record.deleted)
                    return;
                std::vector<Value>& values = records_.emplace_back();
                for (int place : places_)
                    values.push_back(record.values[place]);
                recnos_.push_back(record.recno);
            });
        } catch (const FileError& error) {
            // The reading names the file and the record that is damaged.
            refuse(error.text());
        }
    }

    std::size_t size() const { return records_.size(); }
    const Value& value(std::size_t record, int field) const { return records_[record][field]; }
    /// The values of a record that we read, in the order of the fields wanted.
    std::span<const Value> values(std::size_t record) const { return records_[record]; }
    /// The value of a field as the target field holds it, or a refusal that names the record.
    Value valueFor(std::size_t record, int field, const Field& target) const
    {
        const Value& value = records_[record][field];
        const bool exact =
            target.type != FieldType::Number || value.toNumber().round(target.decimals) == value.toNumber();
        if (!target.fits(value) || !exact)
            refuse("Soubor " + path_ + ", věta " + QString::number(recnos_[record]) + ": pole " + target.name +
                   " má nepřípustnou hodnotu.");
        return value;
    }

private:
    [[noreturn]] void missing(const QString& field) const
    {
        refuse("V souboru " + path_ + " chybí pole " + field + ".");
    }

    QString path_;
    std::vector<int> places_;
    std::vector<std::vector<Value>> records_;
    std::vector<RecordNumber> recnos_;
};

enum InvoiceField {
    Vfcis,
    Vfcas,
    Vfdav,
    Vfdas,
    Vfna1,
    Vfna2,
    Vfuct,
    Vfspe,
    Vftyp,
    Vfpla,
    Vfeso,
    Vfzuc,
    Vfcpr,
    Vfcfm,
    Vfcas0,
    Vfcas1,
    Vfcas2,
    Vfsda1,
    Vfsda2
};
enum LineField { Ucis, Utyp, Uuct, Ustr, Umda, Udal };

Fakturyr tableInvoice(const ForeignTable& table, std::size_t record, const Nastimp& setting,
                      const ImportCompany& company)
{
    const auto number = [&](int field, const auto& target) {
        return table.valueFor(record, field, fieldOf(target)).toNumber();
    };
    const bool auxiliary = table.value(record, Vfeso).toNumber() == 9;
    Fakturyr row{.drufa = auxiliary ? setting.drf9 : setting.drf0,
                 .smefa = "O",
                 .cisfa = number(Vfcis, Fakturyr::Cisfa).toInteger(),
                 .casfa = number(Vfcas, Fakturyr::Casfa),
                 .prifa = table.value(record, Vfdav).toDate(),
                 .datfa = table.value(record, Vfdas).toDate(),
                 .ad1fa = table.value(record, Vfna1).toString().left(20),
                 .ad2fa = table.value(record, Vfna2).toString().left(20),
                 .uctfa = table.value(record, Vfuct).toString().left(23),
                 .spefa = number(Vfspe, Fakturyr::Spefa).toInteger(),
                 .zucfa = table.value(record, Vfzuc).toLogical(),
                 .cfmfa = number(Vfcfm, Fakturyr::Cfmfa).toInteger(),
                 .dddfa = auxiliary ? setting.drd9 : setting.drd0,
                 .casfa0 = number(Vfcas0, Fakturyr::Casfa0),
                 .casfa1 = number(Vfcas1, Fakturyr::Casfa1),
                 .casfa2 = number(Vfcas2, Fakturyr::Casfa2),
                 .danfa1 = number(Vfsda1, Fakturyr::Danfa1),
                 .danfa2 = number(Vfsda2, Fakturyr::Danfa2),
                 .kodfa = zqsys3()};
    row.plcfa = row.casfa > 0 || table.value(record, Vftyp).toNumber() == 6;
    if (company.centres)
        row.strfa = setting.str != 0 ? setting.str : static_cast<int>(number(Vfcpr, Fakturyr::Strfa).toInteger());
    return row;
}

/// The first run of lines from the top that belong to the invoice: its symbol, and its kind or kind 0.
void addTableLines(ImportedInvoices& read, Fakturyr& row, const ForeignTable& lines,
                   const std::multimap<qint64, std::size_t>& bySymbol, const Decimal& kind, const Nastimp& setting)
{
    const auto belongs = [&](std::size_t line) {
        const Decimal lineKind = lines.value(line, Utyp).toNumber();
        return lines.value(line, Ucis).toNumber() == row.cisfa && (lineKind.isZero() || lineKind == kind);
    };
    std::optional<std::size_t> first;
    for (auto [at, end] = bySymbol.equal_range(row.cisfa); at != end && !first; ++at)
        if (belongs(at->second))
            first = at->second;
    if (!first) {
        row.zucfa = false;
        return;
    }
    for (std::size_t line = *first; line < lines.size() && belongs(line); ++line) {
        const auto number = [&](int field, const auto& target) {
            return lines.valueFor(line, field, fieldOf(target)).toNumber();
        };
        const int centre = setting.str != 0 ? setting.str : static_cast<int>(number(Ustr, Doklfr::Str).toInteger());
        read.lines.push_back({.ucet = static_cast<int>(number(Uuct, Doklfr::Ucet).toInteger()),
                              .str = centre,
                              .md = number(Umda, Doklfr::Md),
                              .dal = number(Udal, Doklfr::Dal),
                              .vars = row.cisfa,
                              .koddo = row.kodfa});
    }
    row.muc = true;
}

/// The names of codes, each looked up once: an import has thousands of rows of a few types.
template <class Code = QString>
class Names {
public:
    explicit Names(std::function<QString(const Code&)> lookUp) : lookUp_(std::move(lookUp)) {}

    const QString& of(const Code& code)
    {
        auto found = names_.find(code);
        if (found == names_.end())
            found = names_.emplace(code, lookUp_(code)).first;
        return found->second;
    }

private:
    std::function<QString(const Code&)> lookUp_;
    std::map<Code, QString> names_;
};

void writeEmptyTable(const QString& path, const Structure& structure)
{
    formats::DbfWriter writer(path, structure.fields());
    writer.commit();
}

} // namespace

ImportCompany ImportCompany::of(const Books& books)
{
    return {.centres = books.dod.row().dstr, .analyticDigits = books.station.cfpau};
}

InvoiceReader readerOf(const Nastimp& setting)
{
    const QString name = setting.soubex.trimmed();
    if (name.size() < 2)
        return InvoiceReader::Tables;
    return name.compare("TXT", Qt::CaseInsensitive) == 0 ? InvoiceReader::Text : InvoiceReader::Converter;
}

ImportedInvoices readInvoiceText(QByteArrayView bytes, const QString& path, const Nastimp& setting,
                                 const ImportCompany& company)
{
    ImportedInvoices read;
    // Rows that grow one by one would move several times into fresh memory. Every header gives a row; lines that
    // pair with a header are fewer than those of their kind, which a file of a few lines to an invoice is near.
    const LineKinds kinds = linesOfKinds(bytes);
    const qsizetype headers = std::min<qsizetype>(kinds.headers, mostTextInvoices);
    read.rows.reserve(headers);
    read.lines.reserve(std::min({kinds.lines, 8 * headers, qsizetype(mostTextLines)}));
    // Its columns are counted in bytes of code page 1250; in a file of another encoding every letter with a
    // diacritic would move the amounts behind it.
    const QString foreign = "Soubor " + path + ", řádek %1: soubor není v kódu Windows-1250.";
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        refuse(foreign.arg(1));
    if (const auto line = posting::firstUtf8Line(bytes))
        refuse(foreign.arg(*line));
    read.path = path;
    SourceRows sources;
    sources.reserve(std::size_t(headers));
    std::optional<TextInvoice> invoice;
    int number = 0;
    // Lines end in CR LF, a lone LF or a lone CR; the last one may lack its end.
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView content = bytes.sliced(start, end - start);
        start = end + (bytes.sliced(end).startsWith("\r\n") ? 2 : 1);
        const TextLine line(content, path, ++number);
        if (content.size() > longestLine)
            line.fail("řádek je delší než " + QString::number(longestLine) + " bajtů");
        if (content.contains('\0'))
            line.fail("řádek obsahuje nulový bajt");
        if (content.startsWith('1')) {
            if (content.size() < shortestTextHeader)
                line.fail("hlavička faktury končí před koncem částky ve sloupcích 115-130");
            if (read.rows.size() == mostTextInvoices)
                line.fail("soubor má víc než " + QString::number(mostTextInvoices) + " faktur");
            finish(read, invoice);
            invoice.emplace();
            invoice->row = read.rows.size();
            invoice->designation = line.bytes(2, 14).toByteArray();
            read.rows.push_back(textHeader(line, setting, company));
            read.sources.push_back(sources.add(content));
        } else if (content.startsWith('2') && invoice && line.bytes(2, 14) == invoice->designation) {
            addTextLine(read, *invoice, line, setting, company);
        }
    }
    finish(read, invoice);
    return read;
}

ImportedInvoices readInvoiceTextFile(const QString& path, const Nastimp& setting, const ImportCompany& company)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        refuse("Nenašel jsem soubor " + path);
    if (QFileInfo(path).size() > largestText)
        refuse("Soubor " + path + ", řádek 1: soubor je větší než 64 MB.");
    QByteArray bytes;
    try {
        bytes = formats::readBytes(path, largestText);
    } catch (const FileError&) {
        refuse("Nemohl jsem otevřit importní soubor");
    }
    return readInvoiceText(bytes, path, setting, company);
}

ImportedInvoices readInvoiceTables(const QString& invoices, const QString& lines, const Nastimp& setting,
                                   const ImportCompany& company)
{
    for (const QString& path : {invoices, lines})
        if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
            refuse("Nenašel jsem soubor " + path);
    const ForeignTable invoiceTable(invoices, invoiceFields);
    const ForeignTable lineTable(lines, lineFields);
    std::multimap<qint64, std::size_t> bySymbol;
    for (std::size_t line = 0; line < lineTable.size(); ++line)
        bySymbol.emplace(lineTable.value(line, Ucis).toNumber().toInteger(), line);
    const bool skipsUnpaid = setting.soubex.trimmed().compare("F", Qt::CaseInsensitive) == 0;
    ImportedInvoices read{.path = invoices};
    SourceRows sources;
    for (std::size_t record = 0; record < invoiceTable.size(); ++record) {
        if (skipsUnpaid && invoiceTable.value(record, Vfpla).toNumber() == 9)
            continue;
        Fakturyr row = tableInvoice(invoiceTable, record, setting, company);
        if (row.zucfa)
            addTableLines(read, row, lineTable, bySymbol, invoiceTable.value(record, Vftyp).toNumber(), setting);
        read.rows.push_back(std::move(row));
        read.sources.push_back(sources.add(invoiceTable.values(record)));
    }
    return read;
}

Converter converterOf(const Books& books, const Nastimp& setting)
{
    const QString name = setting.soubex.trimmed();
    const QString program = resolvePath(books.station.path({}), name);
    if (!QFileInfo(program).isFile())
        refuse("Soubor " + name + " nenalezen !");
    // The converter works in a folder of its own, so it is given the files as seen from here.
    const auto file = [&](const QString& stored) {
        return stored.trimmed().isEmpty() ? QString() : books.station.path(stored.trimmed());
    };
    return {program, {file(setting.soubvf), file(setting.soubuc), QString::number(setting.str)}};
}

ImportedInvoices runConverter(const Converter& converter,
                              const std::function<std::optional<int>(const Converter&, const QString& folder)>& run)
{
    std::optional<ScratchFolder> made;
    try {
        made.emplace();
    } catch (const FileError&) {
        refuse("Nelze založit pracovní složku pro program " + converter.program + ".");
    }
    const ScratchFolder& scratch = *made;
    const QString invoices = scratch.filePath("FAKTURYN.DBF");
    const QString lines = scratch.filePath("DOKLFN.DBF");
    writeEmptyTable(invoices, Fakturyr::structure());
    writeEmptyTable(lines, Doklfr::structure());
    const QString name = QFileInfo(converter.program).fileName();
    const auto failed = [&](int code) {
        refuse("Program " + name + " skončil s chybou " + QString::number(code) + ". Import nebyl proveden");
    };
    const std::optional<int> code = run(converter, scratch.path());
    if (!code || *code != 0)
        failed(code.value_or(-1));
    try {
        auto [rows, read] = readPairFiles(invoices, lines);
        // Lines find their invoice by its link code: a line whose code names no invoice, or two of them, would be
        // lost or land on another invoice.
        std::unordered_map<QString, int> invoicesOf;
        for (const Fakturyr& row : rows)
            ++invoicesOf[row.kodfa];
        for (const Doklfr& line : read)
            if (const auto found = invoicesOf.find(line.koddo); found == invoicesOf.end() || found->second != 1)
                failed(0);
        return {.rows = std::move(rows), .lines = std::move(read), .path = converter.program};
    } catch (const Refusal&) {
        // A converter that leaves tables which we cannot read failed as much as one that says so.
        failed(0);
    }
    return {};
}

ImportedInvoices readImport(Books& books, const Nastimp& setting, const std::function<void()>& whileRunning)
{
    ensure(books.station.store.isIdle(), "no transaction is open while an import reads its source");
    const ImportCompany company = ImportCompany::of(books);
    switch (readerOf(setting)) {
    case InvoiceReader::Tables:
        return readInvoiceTables(books.station.path(setting.soubvf.trimmed()),
                                 books.station.path(setting.soubuc.trimmed()), setting, company);
    case InvoiceReader::Text:
        return readInvoiceTextFile(books.station.path(setting.soubvf.trimmed()), setting, company);
    case InvoiceReader::Converter:
        break;
    }
    return runConverter(converterOf(books, setting), [&](const Converter& converter, const QString& folder) {
        const platform::ProgramEnd end = platform::runAndWait(
            {.program = converter.program, .arguments = converter.arguments, .folder = folder}, whileRunning);
        return end.normal ? std::optional<int>(end.exitCode) : std::nullopt;
    });
}

std::vector<Nastimp> invoiceImports(Books& books)
{
    return books.nastimp.where(Nastimp::Typimp == invoiceImport).rows();
}

void dropUnnamedImports(Books& books)
{
    books.transaction([&] {
        for (const Nastimp& setting : invoiceImports(books))
            if (setting.nazev.left(10).trimmed().isEmpty())
                books.nastimp.remove(setting);
        books.nastimp.pack();
    });
}

void requireEmptyImportBuffer(Books& books)
{
    Buffer buffer = Buffer::imported(books);
    buffer.rows.pack();
    if (buffer.rows.all().exists())
        throw Refusal("Soubor faktur obsahuje data.#Nebyly importovány nové.");
}

ImportStored storeImport(Books& books, ImportedInvoices invoices)
{
    Buffer buffer = Buffer::imported(books);
    if (invoices.sources.size() != invoices.rows.size()) {
        SourceRows sources;
        invoices.sources.clear();
        for (const Fakturyr& row : invoices.rows)
            invoices.sources.push_back(fingerprintOfRow(sources, row));
    }
    prepareTakenInvoices(books);
    return books.transaction([&] {
        requireEmptyImportBuffer(books);
        buffer.lines.zap();
        ImportStored stored;
        // Every imported invoice is an issued one, also where a converter left the side blank; the register knows
        // those held already by it.
        for (Fakturyr& row : invoices.rows)
            row.smefa = "O";
        stored.skipped = leaveOutHeld(books, buffer, invoices.rows, invoices.sources);
        // The books' own setting, which another station may have changed since this one opened them.
        const Dod company = books.dod.row();
        const bool centres = company.dstr;
        Names<> typeNames(
            [&](const QString& type) { return books.drufakt.find(Drufakt::Drufa == type).value_or(Drufakt{}).nazfa; });
        Names<> kindNames(
            [&](const QString& kind) { return books.dandok.find(Dandok::Drudd == kind).value_or(Dandok{}).nazdd; });
        Names<int> centreNames([&](int centre) { return books.str.find(Str::Scis == centre).value_or(Str{}).snaz; });
        std::unordered_map<QString, QString> codes;
        std::unordered_set<QString> taken;
        codes.reserve(invoices.rows.size());
        taken.reserve(invoices.rows.size());
        for (Fakturyr& row : invoices.rows) {
            QString code;
            do
                code = zqsys3();
            while (!taken.insert(code).second);
            codes.emplace(row.kodfa, code);
            row.kodfa = code;
            row.recno = 0;
            row.zrufa = false;
            row.nazdfa = typeNames.of(row.drufa);
            row.ddnfa = kindNames.of(row.dddfa);
            if (!centres)
                row.strfa = 0;
            row.stnfa = centres ? centreNames.of(row.strfa) : QString();
        }
        buffer.rows.appendAll(invoices.rows);
        const int overhead = company.drez;
        std::map<int, bool> keepsCentres;
        const auto keeps = [&](int account) {
            const int synthetic = account / books.station.cfksu;
            auto found = keepsCentres.find(synthetic);
            if (found == keepsCentres.end())
                found = keepsCentres
                            .emplace(synthetic, books.syucty.find(Syucty::Sucet == synthetic).value_or(Syucty{}).sstred)
                            .first;
            return found->second;
        };
        // The lines of an invoice come one after another, so its code is looked up once for them all. Those that
        // stay move up in their order, in place.
        std::vector<Doklfr>& lines = invoices.lines;
        std::size_t kept = 0;
        const std::pair<const QString, QString>* run = nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Doklfr& line = lines[i];
            if (!run || run->first != line.koddo) {
                const auto found = codes.find(line.koddo);
                run = found == codes.end() ? nullptr : &*found;
            }
            if (!run)
                continue;
            line.koddo = run->second;
            line.recno = 0;
            if (!centres)
                line.str = 0;
            else if (!keeps(line.ucet))
                line.str = overhead;
            if (kept != i)
                lines[kept] = std::move(line);
            ++kept;
        }
        lines.erase(lines.begin() + std::ptrdiff_t(kept), lines.end());
        buffer.lines.appendAll(lines);
        recordTaken(books, buffer, invoices.path, invoices.rows, invoices.sources);
        stored.added = static_cast<int>(invoices.rows.size());
        return stored;
    });
}

} // namespace obrix::invoices

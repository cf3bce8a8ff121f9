#include "ledger/rules/posting_import.h"

#include "framework/data/drives.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/values/paths.h"
#include "ledger/rules/import_marks.table.h"
#include "posting/rules/outside_text.h"
#include "posting/rules/taken_files.h"

#include <QFileInfo>
#include <map>

namespace obrix::ledger {

namespace {

const QStringList keywords = {"TAVOR", "ZUVUZE", "TAVORW",  "KV",     "PELIN", "KVW",
                              "KVW1",  "PELINW", "ROZEZEZ", "RZAKAZ", "TXT"};

[[noreturn]] void refuseAt(const QString& path, qint64 line, const QString& reason)
{
    throw Refusal("Soubor " + path + ", řádek " + QString::number(line) + ": " + reason);
}

/// The name of a number field whose value our field would cut or round, as one laid out wider in another program's
/// table may hold; none when every number fits.
std::optional<QString> numberThatDoesNotFit(const Doklad1& line)
{
    const Structure& structure = Doklad1::structure();
    for (int at = 0; at < std::ssize(structure.fields()); ++at) {
        const Field& ours = structure.fields()[at];
        if (ours.type != FieldType::Number || ours.period)
            continue;
        const Decimal number = structure.get(&line, at).toNumber();
        if (!ours.fits(Value(number)) || number.round(ours.decimals) != number)
            return ours.name;
    }
    return std::nullopt;
}

[[noreturn]] void refuseMissingField(const QString& path, const QString& field)
{
    throw Refusal("V souboru " + path + " chybí pole " + field + ".");
}

void requireExisting(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw Refusal("Nenašel jsem soubor " + path);
}

/// A whole file, no larger than any source may be.
QByteArray sourceBytes(const QString& path)
{
    requireExisting(path);
    if (QFileInfo(path).size() > largestSource)
        throw Refusal("Soubor " + path + " je větší než 64 MB. Import nebyl proveden");
    try {
        return formats::readBytes(path, largestSource);
    } catch (const FileError&) {
        throw Refusal("Nemohl jsem otevřit importní soubor");
    }
}

/// Counts a row behind the first rows of a file taken before.
void countAlone(posting::RowsTaken& alone, bool wasTaken, const QString& fingerprint)
{
    (wasTaken ? alone.again : alone.fresh) += 1;
    if (wasTaken && alone.againRow.isEmpty())
        alone.againRow = fingerprint;
}

/// The table of another program, read at its exact path and whole. One whose rows will be marked is opened for
/// writing before anything is read from it.
class SourceTable {
public:
    SourceTable(const QString& path, const QString& firstField, bool forMarking)
        : fingerprint(posting::fingerprintOf(sourceBytes(path))), path_(path),
          file_(opened(path, firstField, forMarking))
    {}

    /// The position of a field of that type; -1 when it is missing and may be.
    int field(const QString& name, FieldType type, bool required = true) const
    {
        const Fields& fields = file_.fields();
        const int at = indexOf(fields, name);
        if (at >= 0 && fields[at].type == type)
            return at;
        if (required)
            refuseMissingField(path_, name);
        return -1;
    }

    bool namesCodePage() const { return file_.namesCodePage(); }

    /// The records that are not deleted, in their order, but those taken before.
    void forEach(const std::function<void(const formats::DbfRecord&)>& visit) const
    {
        each([&](const formats::DbfRecord& record) {
            if (!record.deleted && record.recno > taken_ && !again_.contains(record.recno))
                visit(record);
        });
    }

    /// Passes over the first records when a table taken before held them as they are: its program wrote the new
    /// ones behind them. Passes over the others taken before each on its own too, unless `passAgain` is false. Puts
    /// the fingerprints of the records into `reading`.
    void passTaken(const std::set<QString>& taken, Reading& reading, bool passAgain)
    {
        posting::RowChain chain(taken);
        // Whether each record that is not deleted was taken on its own: known to lie among the first rows of a table
        // taken before only once all are read.
        std::vector<std::tuple<RecordNumber, bool, QString>> alone;
        each([&](const formats::DbfRecord& record) {
            QStringList texts = {record.deleted ? "*" : " "};
            for (const Value& value : record.values)
                texts << value.toString();
            if (chain.add(texts.join(QChar(0x1f)).toUtf8())) {
                taken_ = record.recno;
                reading.takenRows = chain.fingerprint();
            }
            if (record.deleted)
                return;
            alone.emplace_back(record.recno, chain.rowTaken(), chain.rowFingerprint());
        });
        for (const auto& [recno, wasTaken, fingerprint] : alone) {
            if (!wasTaken)
                reading.alone.fingerprints << fingerprint;
            if (recno > taken_)
                countAlone(reading.alone, wasTaken, fingerprint);
            if (recno > taken_ && wasTaken && passAgain)
                again_.insert(recno);
        }
        reading.rows = chain.fingerprint();
        reading.rowsTakenBefore = taken_;
    }

    /// A number that our field `ours` must hold whole: one too long is refused, never cut.
    Decimal number(const formats::DbfRecord& record, int at, const Field& ours) const
    {
        const Value& value = record.values[at];
        const Decimal number = value.toNumber();
        if (!ours.fits(value) || number.round(ours.decimals) != number)
            refuseAt(path_, record.recno,
                     "číslo v poli " + file_.fields()[at].name + " se nevejde do pole " + ours.name + ".");
        return number;
    }

    const QString fingerprint;

private:
    /// Every record, deleted ones too.
    void each(const std::function<void(const formats::DbfRecord&)>& visit) const
    {
        try {
            file_.forEachRecord(visit);
        } catch (const FileError& error) {
            // A damaged record, such as a day that its month lacks: the error names the file, the record and the
            // field.
            throw Refusal(error.text());
        }
    }

    /// A table that cannot be read lacks the fields that its reader needs, whatever the codec found.
    static formats::DbfFile opened(const QString& path, const QString& firstField, bool forMarking)
    {
        using Mode = formats::DbfFile::Mode;
        try {
            return formats::DbfFile(path, formats::CodePage::Windows1250, forMarking ? Mode::Update : Mode::Read);
        } catch (const Error&) {
            if (forMarking) {
                try {
                    const formats::DbfFile readable(path);
                } catch (const Error&) {
                    refuseMissingField(path, firstField);
                }
                throw Refusal("Do souboru " + path + " nelze zapisovat.");
            }
            refuseMissingField(path, firstField);
        }
    }

    QString path_;
    formats::DbfFile file_;
    RecordNumber taken_ = 0;
    std::set<RecordNumber> again_;
};

QString text(const formats::DbfRecord& record, int at)
{
    return at < 0 ? QString() : record.values[at].toString();
}

/// A row of a journal table up to the period, not exported yet.
bool isDue(const formats::DbfRecord& record, int period, int exported, Period upTo)
{
    return record.values[period].toNumber() <= Decimal(upTo.number()) && !record.values[exported].toLogical();
}

/// Where a table keeps the fields of a posting that most sources share; a centre of -1 is not there.
struct PostingFields {
    int account, centre, debit, credit, note;
};

PostingFields postingFields(const SourceTable& table, int centre)
{
    return {table.field("UCET", FieldType::Number), centre, table.field("MD", FieldType::Number),
            table.field("DAL", FieldType::Number), table.field("POZN", FieldType::Text)};
}

Doklad1 postingOf(const SourceTable& table, const formats::DbfRecord& record, const PostingFields& at)
{
    const auto whole = [&](int field, const Column<Doklad1, int>& ours) {
        return field < 0 ? 0 : static_cast<int>(table.number(record, field, ours.field()).toInteger());
    };
    return {.ucet = whole(at.account, Doklad1::Ucet),
            .str = whole(at.centre, Doklad1::Str),
            .md = table.number(record, at.debit, Doklad1::Md.field()),
            .dal = table.number(record, at.credit, Doklad1::Dal.field()),
            .pozn = text(record, at.note)};
}

Decimal textNumber(QByteArrayView column, bool& tooLong);

/// The whole number that a text field of another program holds: its leading digits, 0 when it has none.
qint64 wholeOf(const QString& text)
{
    bool tooLong = false;
    const Decimal number = textNumber(text.trimmed().toLatin1(), tooLong);
    return tooLong ? -1 : number.toInteger();
}

} // namespace

Reader readerOf(const QString& keyword)
{
    const QString word = keyword.trimmed().toUpper();
    static const std::map<QString, Reader> readers = {
        {"GESTA", Reader::Retired},    {"ROZEZEZ", Reader::Payroll},     {"ZUVUZE", Reader::Sales},
        {"TAVOR", Reader::Warehouse},  {"TAVORW", Reader::Journal},      {"KV", Reader::DosJournal},
        {"PELIN", Reader::DosJournal}, {"KVW", Reader::Journal},         {"PELINW", Reader::Journal},
        {"KVW1", Reader::Assets},      {"RZAKAZ", Reader::Distribution}, {"TXT", Reader::Text}};
    if (word.size() <= 1)
        return Reader::Journal;
    const auto found = readers.find(word);
    return found == readers.end() ? Reader::Program : found->second;
}

bool isAcceptableKeyword(const QString& typed, bool namesFile)
{
    const QString word = typed.trimmed().toUpper();
    return word.isEmpty() || namesFile ||
           std::ranges::any_of(keywords, [&](const QString& keyword) { return word.startsWith(keyword); });
}

SourceFile sourceFile(const Station& station, const QString& stored)
{
    const QString path = stored.trimmed();
    if (path.size() >= 2 && path[1] == u':' && QStringView(u"AaBb").contains(path[0])) {
        QString rest = path.mid(2);
        while (rest.startsWith(u'\\') || rest.startsWith(u'/'))
            rest.remove(0, 1);
        return {resolvePath(driveFolder(station, path[0].toUpper()), rest.isEmpty() ? "." : rest), true};
    }
    return {path.isEmpty() ? QString() : station.path(path), false};
}

Reading impucto(const SourceFile& source, Period period, bool dosTexts, const std::set<QString>& taken, bool passAgain)
{
    requireExisting(source.path);
    SourceTable table(source.path, "UCET", !source.diskette);
    const int periodAt = source.diskette ? -1 : table.field("OBDOBI", FieldType::Number);
    const int exported = source.diskette ? -1 : table.field("EXPORT", FieldType::Logical);
    int centre = table.field("STR", FieldType::Number, false);
    centre = centre >= 0 ? centre : table.field("STRED", FieldType::Number, false);
    const PostingFields fields = postingFields(table, centre);
    int job = table.field("ZAK", FieldType::Text, false);
    job = job >= 0 ? job : table.field("ZAKAZ", FieldType::Text, false);
    const int mark = source.diskette ? -1 : table.field("SPARZN", FieldType::Text, false);

    // A table whose header names its code page has had its texts read right already: put right again, the é and ě of
    // one in DOS Latin 2 would become Ú and ý, and the Ř of one in code page 1250 an ě.
    const bool misread = dosTexts && !table.namesCodePage();
    Reading reading{.asksToMark = true, .fingerprint = table.fingerprint};
    if (source.diskette)
        table.passTaken(taken, reading, passAgain);
    table.forEach([&](const formats::DbfRecord& record) {
        if (!source.diskette && !isDue(record, periodAt, exported, period))
            return;
        Doklad1 line = postingOf(table, record, fields);
        line.zak = text(record, job);
        line.pozn = misread ? formats::latwin(line.pozn) : line.pozn;
        line.sparzn = text(record, mark);
        reading.lines.push_back(line);
        if (!source.diskette)
            reading.marks.push_back(record.recno);
    });
    return reading;
}

bool isWarehouseJournal(const QString& path)
{
    requireExisting(path);
    try {
        const formats::DbfFile file(path);
        const int at = indexOf(file.fields(), u"UEXP");
        return at >= 0 && file.fields()[at].type == FieldType::Logical;
    } catch (const Error&) {
        refuseMissingField(path, "UEXP");
    }
}

Reading readWarehouse(const SourceFile& source, Period period, const std::set<QString>& taken, bool passAgain)
{
    requireExisting(source.path);
    SourceTable table(source.path, "OBDOBI", !source.diskette);
    const int periodAt = source.diskette ? -1 : table.field("OBDOBI", FieldType::Number);
    const int exported = source.diskette ? -1 : table.field("EXPORT", FieldType::Logical);
    Reading reading{.fingerprint = table.fingerprint};
    if (source.diskette)
        table.passTaken(taken, reading, passAgain);
    std::vector<RecordNumber> due;
    table.forEach([&](const formats::DbfRecord& record) {
        if (source.diskette || isDue(record, periodAt, exported, period))
            due.push_back(record.recno);
    });

    std::vector<Doklad1> copied;
    try {
        copied = formats::DbfFile(source.path).rows<Doklad1>();
    } catch (const Error& error) {
        throw Refusal(error.text());
    }
    for (Doklad1& line : copied) {
        if (!std::ranges::binary_search(due, line.recno))
            continue;
        if (const auto field = numberThatDoesNotFit(line))
            refuseAt(source.path, line.recno, "číslo v poli " + *field + " se nevejde do pole " + *field + ".");
        if (!source.diskette)
            reading.marks.push_back(line.recno);
        line.recno = 0;
        line.deleted = false;
        line.export_ = false;
        reading.lines.push_back(line);
    }
    return reading;
}

Reading readSales(const SourceFile& source, int markFrom, int markLength, const std::set<QString>& taken,
                  bool passAgain)
{
    requireExisting(source.path);
    SourceTable table(source.path, "UCET", false);
    const PostingFields fields = postingFields(table, table.field("STRED", FieldType::Number));

    std::map<std::pair<int, int>, Doklad1> sales;
    Reading reading{.fingerprint = table.fingerprint};
    table.passTaken(taken, reading, passAgain);
    table.forEach([&](const formats::DbfRecord& record) {
        Doklad1 line = postingOf(table, record, fields);
        if (line.md.isZero() && line.dal.isZero())
            return;
        if (line.pozn.startsWith("Tavor(11)")) {
            Doklad1& sum = sales[{line.ucet, line.str}];
            sum.ucet = line.ucet;
            sum.str = line.str;
            sum.md += line.md;
            sum.dal += line.dal;
            sum.pozn = "Prodeje";
            return;
        }
        line.sparzn = line.pozn.mid(markFrom - 1, markLength).trimmed().left(10);
        reading.lines.push_back(line);
    });
    std::vector<Doklad1> summed;
    summed.reserve(sales.size());
    for (const auto& [key, line] : sales)
        summed.push_back(line);
    reading.lines.insert(reading.lines.begin(), summed.begin(), summed.end());
    return reading;
}

Reading readPayroll(const SourceFile& source, const std::set<QString>& taken, bool passAgain)
{
    requireExisting(source.path);
    SourceTable table(source.path, "CSU", false);
    const int synthetic = table.field("CSU", FieldType::Text);
    const int analytic = table.field("CAU", FieldType::Text);
    const int centre = table.field("STR", FieldType::Text);
    const int job = table.field("ZAK", FieldType::Text);
    const int note = table.field("TEXT", FieldType::Text);
    const int isDebit = table.field("FLMD", FieldType::Logical);
    const int amount = table.field("CASTKA", FieldType::Number);

    Reading reading{.fingerprint = table.fingerprint};
    table.passTaken(taken, reading, passAgain);
    table.forEach([&](const formats::DbfRecord& record) {
        const qint64 account = wholeOf(text(record, synthetic)) * 1000 + wholeOf(text(record, analytic));
        if (!Doklad1::Ucet.field().fits(Value(account)) || account < 0)
            refuseAt(source.path, record.recno, "účet z polí CSU a CAU se nevejde do pole UCET.");
        const qint64 place = wholeOf(text(record, centre));
        if (!Doklad1::Str.field().fits(Value(place)) || place < 0)
            refuseAt(source.path, record.recno, "středisko z pole STR se nevejde do pole STR.");
        const Decimal sum = table.number(record, amount, Doklad1::Md.field());
        const bool debit = record.values[isDebit].toLogical();
        reading.lines.push_back({.ucet = static_cast<int>(account),
                                 .str = static_cast<int>(place),
                                 .zak = text(record, job),
                                 .md = debit ? sum : Decimal(),
                                 .dal = debit ? Decimal() : sum,
                                 .pozn = text(record, note)});
    });
    return reading;
}

namespace {

/// A column read as a number: leading blanks, an optional minus sign, digits with an optional decimal point; reading
/// stops at anything else. An empty or non-numeric column gives 0.
Decimal textNumber(QByteArrayView column, bool& tooLong)
{
    qsizetype at = 0;
    while (at < column.size() && column[at] == ' ')
        ++at;
    const bool negative = at < column.size() && column[at] == '-';
    at += negative ? 1 : 0;
    QByteArray digits;
    int decimals = -1;
    for (; at < column.size(); ++at) {
        const char c = column[at];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        digits += c;
        decimals += decimals >= 0 ? 1 : 0;
    }
    while (digits.size() > 1 && digits.front() == '0' && digits.size() > std::max(decimals, 0) + 1)
        digits.remove(0, 1);
    if (digits.size() > 18) {
        tooLong = true;
        return {};
    }
    const Decimal number = Decimal::fromScaled(digits.isEmpty() ? 0 : digits.toLongLong(), std::max(decimals, 0));
    return negative ? -number : number;
}

/// Each line of a text file with its number from 1, and whether no break ends it. Lines end in CR LF, a lone LF or a
/// lone CR.
void forEachTextLine(QByteArrayView bytes,
                     const std::function<void(qint64 number, QByteArrayView line, bool cut)>& visit)
{
    qsizetype start = 0;
    for (qint64 number = 1; start < bytes.size(); ++number) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        const bool cut = end == bytes.size();
        start = end +
                (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
        visit(number, line, cut);
    }
}

} // namespace

std::vector<Doklad1> postingTextLines(QByteArrayView bytes, const QString& path, int analyticDigits, qint64 takenLines,
                                      const std::set<qint64>& passed)
{
    if (bytes.size() > largestSource)
        throw Refusal("Soubor " + path + " je větší než 64 MB. Import nebyl proveden");
    // Columns are counted in bytes of code page 1250: in UTF-8 every letter with a diacritic would move the columns
    // behind it, and its texts would be read wrong.
    if (const auto line = posting::firstUtf8Line(bytes))
        refuseAt(path, *line, "soubor není v kódu Windows-1250.");
    std::vector<Doklad1> lines;
    forEachTextLine(bytes, [&](qint64 number, QByteArrayView line, bool cut) {
        if (number <= takenLines || passed.contains(number))
            return;
        if (number > mostTextLines)
            refuseAt(path, number, "soubor má víc než " + QString::number(mostTextLines) + " řádků.");
        if (line.size() > 512)
            refuseAt(path, number, "řádek je delší než 512 znaků.");
        if (line.contains('\0'))
            refuseAt(path, number, "řádek obsahuje znak NUL.");
        const auto column = [&](int from, int width) {
            return from - 1 < line.size() ? line.sliced(from - 1, std::min<qsizetype>(width, line.size() - from + 1))
                                          : QByteArrayView();
        };
        const auto amount = [&](int from, const char* columns) {
            // Amounts are whole hundredths: a decimal comma or point, or a minus written behind the digits, would
            // end the number early and give a far smaller amount, or one of the other sign.
            QByteArrayView field = column(from, 16);
            while (field.startsWith(' '))
                field = field.sliced(1);
            while (field.endsWith(' '))
                field.chop(1);
            const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
            // A column without any digit or minus, such as a heading's, holds no amount and reads as none.
            const bool text = !field.contains('-') && std::ranges::none_of(field, isDigit);
            const QByteArrayView digits = field.startsWith('-') ? field.sliced(1) : field;
            if (!text && ((!field.isEmpty() && digits.isEmpty()) || !std::ranges::all_of(digits, isDigit)))
                refuseAt(path, number, QString("částka ve sloupcích %1 není celé číslo haléřů.").arg(columns));
            bool tooLong = false;
            const Decimal hundredths = textNumber(column(from, 16), tooLong);
            const Decimal value = divide(hundredths, 100, hundredths.decimals() + 2);
            if (tooLong || !Doklad1::Md.field().fits(Value(value)) || value.round(2) != value)
                refuseAt(path, number, QString("částka ve sloupcích %1 se nevejde do pole.").arg(columns));
            return value.round(2);
        };
        // Amounts stand right-aligned, so a whole line ends after one of them or in the text; the last line, when no
        // break ends it, may have been cut inside an amount, which would read as its first digits.
        // Blanks alone, such as an editor leaves behind the last break, are no line that was cut.
        const bool blank = std::ranges::all_of(line, [](char c) { return c == ' '; });
        if (cut && !blank && ((line.size() >= 28 && line.size() < 43) || (line.size() >= 44 && line.size() < 59)))
            refuseAt(path, number, "řádek končí uprostřed částky.");
        const Decimal debit = amount(28, "28-43");
        const Decimal credit = amount(44, "44-59");
        if (debit.isZero() && credit.isZero())
            return;
        bool tooLong = false;
        qint64 account = textNumber(column(19, 6), tooLong).toInteger();
        if (account > 100000 && analyticDigits < 3)
            account /= 10;
        const qint64 centre = textNumber(column(25, 3), tooLong).toInteger();
        const qint64 document = textNumber(column(9, 10), tooLong).toInteger();
        if (tooLong || account < 0 || centre < 0 || !Doklad1::Str.field().fits(Value(centre)))
            refuseAt(path, number, "číslo účtu nebo střediska nelze přečíst.");
        QString note =
            (formats::decode(column(7, 2)) + "-D:" + QString::number(document) + "/" + formats::decode(column(60, 30)))
                .left(30);
        while (note.endsWith(u' '))
            note.chop(1);
        lines.push_back({.ucet = static_cast<int>(account),
                         .str = static_cast<int>(centre),
                         .md = debit,
                         .dal = credit,
                         .pozn = note});
    });
    return lines;
}

Reading imptxt(Books& books, const QString& path, bool passAgain)
{
    const QByteArray bytes = sourceBytes(path);
    Reading reading{.fingerprint = posting::fingerprintOf(bytes)};
    const std::set<QString> taken = posting::takenFingerprints(books);
    posting::RowChain chain(taken);
    std::vector<std::pair<bool, QString>> alone;
    std::vector<std::pair<qsizetype, qsizetype>> ends;
    forEachTextLine(bytes, [&](qint64 number, QByteArrayView line, bool) {
        if (number > mostTextLines)
            refuseAt(path, number, "soubor má víc než " + QString::number(mostTextLines) + " řádků.");
        if (chain.add(line)) {
            reading.rowsTakenBefore = number;
            reading.takenRows = chain.fingerprint();
        }
        alone.emplace_back(chain.rowTaken(), chain.rowFingerprint());
        const qsizetype end = line.data() - bytes.data() + line.size();
        const qsizetype breakEnd = end + (bytes.sliced(end).startsWith("\r\n") ? 2 : end < bytes.size() ? 1 : 0);
        ends.emplace_back(end, breakEnd);
    });
    // A file stored before its rows were recorded is known by its bytes alone, which begin the file that grew.
    QString bytesTaken;
    if (const qint64 lines = posting::linesOfTakenBytes(bytes, ends, taken, bytesTaken);
        lines > reading.rowsTakenBefore) {
        reading.rowsTakenBefore = lines;
        reading.takenRows = bytesTaken;
    }
    std::set<qint64> passed;
    for (qint64 number = 1; number <= qint64(alone.size()); ++number) {
        const auto& [wasTaken, fingerprint] = alone[std::size_t(number - 1)];
        if (!wasTaken)
            reading.alone.fingerprints << fingerprint;
        if (number > reading.rowsTakenBefore)
            countAlone(reading.alone, wasTaken, fingerprint);
        if (number > reading.rowsTakenBefore && wasTaken && passAgain)
            passed.insert(number);
    }
    reading.rows = chain.fingerprint();
    reading.lines = postingTextLines(bytes, path, books.station.cfpau, reading.rowsTakenBefore, passed);
    return reading;
}

namespace {

bool isDepreciation(const QString& text)
{
    return text.contains("/účetní odpis");
}

/// Period, credit centre, debit centre, credit account, debit account.
using PairKey = std::tuple<int, int, int, int, int>;

struct Half {
    Period period;
    QString text;
    bool debit = false;
    int debitAccount = 0, debitCentre = 0, creditAccount = 0, creditCentre = 0;
    Decimal md, dal;
};

struct PairSums {
    Decimal md, dal;
};

/// Condenses the depreciation halves, in the order read, into sums per period, pair of centres and pair of accounts.
class DepreciationPairs {
public:
    void add(Period period, const Doklad1& line)
    {
        Half half{
            .period = period, .text = line.pozn.trimmed(), .debit = !line.md.isZero(), .md = line.md, .dal = line.dal};
        (half.debit ? half.debitAccount : half.creditAccount) = line.ucet;
        (half.debit ? half.debitCentre : half.creditCentre) = line.str;
        // Only a half of the other side completes the pending one: two of one side would lose an amount.
        if (pending_ && pending_->period == half.period && half.text.startsWith(pending_->text) &&
            pending_->debit != half.debit) {
            (half.debit ? pending_->debitAccount : pending_->creditAccount) = line.ucet;
            (half.debit ? pending_->debitCentre : pending_->creditCentre) = line.str;
            (half.debit ? pending_->md : pending_->dal) = half.debit ? half.md : half.dal;
            sum(*pending_);
            pending_.reset();
            return;
        }
        if (pending_)
            sum(*pending_);
        pending_ = half;
    }

    /// The credit line and the debit line of each pair, in the order of their keys, on the last day of its period. A
    /// half alone has an empty line for its missing side.
    std::vector<Doklad1> lines()
    {
        if (pending_) {
            sum(*pending_);
            pending_.reset();
        }
        std::vector<Doklad1> lines;
        for (const auto& [key, sums] : pairs_) {
            const auto& [number, creditCentre, debitCentre, creditAccount, debitAccount] = key;
            const Period of(number);
            const QString text = "účetní odpisy " + of.toString();
            lines.push_back(
                {.dat = of.lastDay(), .ucet = creditAccount, .str = creditCentre, .dal = sums.dal, .pozn = text});
            lines.push_back(
                {.dat = of.lastDay(), .ucet = debitAccount, .str = debitCentre, .md = sums.md, .pozn = text});
        }
        return lines;
    }

private:
    void sum(const Half& half)
    {
        PairSums& sums =
            pairs_[{half.period.number(), half.creditCentre, half.debitCentre, half.creditAccount, half.debitAccount}];
        sums.md += half.md;
        sums.dal += half.dal;
    }

    std::map<PairKey, PairSums> pairs_;
    std::optional<Half> pending_;
};

} // namespace

Reading i_kvw1(const SourceFile& source, Period period)
{
    requireExisting(source.path);
    SourceTable table(source.path, "OBDOBI", true);
    const int periodAt = table.field("OBDOBI", FieldType::Number);
    const int date = table.field("DATUM", FieldType::Date);
    const PostingFields fields = postingFields(table, table.field("STRED", FieldType::Number));
    const int exported = table.field("EXPORT", FieldType::Logical);

    Reading reading{.asksToMark = true, .fingerprint = table.fingerprint};
    DepreciationPairs pairs;
    table.forEach([&](const formats::DbfRecord& record) {
        if (!isDue(record, periodAt, exported, period))
            return;
        reading.marks.push_back(record.recno);
        Doklad1 line = postingOf(table, record, fields);
        line.dat = record.values[date].toDate();
        if (line.md.isZero() && line.dal.isZero())
            return;
        ++reading.counted;
        if (isDepreciation(line.pozn))
            pairs.add(Period(static_cast<int>(table.number(record, periodAt, Doklad1::Ucet.field()).toInteger())),
                      line);
        else
            reading.lines.push_back(line);
    });
    const std::vector<Doklad1> condensed = pairs.lines();
    reading.lines.insert(reading.lines.end(), condensed.begin(), condensed.end());
    return reading;
}

void markExported(const QString& path, const std::vector<RecordNumber>& rows)
{
    formats::DbfFile file(path, formats::CodePage::Windows1250, formats::DbfFile::Mode::Update);
    for (const RecordNumber recno : rows)
        file.set(recno, u"EXPORT", Value(true));
}

namespace {

Table<ImportMark> importMarks(Books& books)
{
    return books.use<ImportMark>("IMPORT_MARKS");
}

} // namespace

void rememberMarks(Books& books, const QString& path, const std::vector<RecordNumber>& rows)
{
    Table<ImportMark> table = importMarks(books);
    if (!table.exists()) {
        if (rows.empty())
            return;
        books.station.store.create(books.folder, table.name(), ImportMark::structure().fields(),
                                   indexesOf(ImportMark::structure()));
    }
    books.transaction([&] {
        // The rows of other sources that could not be given back yet stay for the next try.
        table.where(ImportMark::Soubor == path).remove();
        std::vector<ImportMark> marks;
        marks.reserve(rows.size());
        for (const RecordNumber recno : rows)
            marks.push_back({.soubor = path, .zaznam = recno});
        table.appendAll(marks);
    });
}

void keepMarks(Books& books)
{
    if (importMarks(books).exists())
        importMarks(books).where(ImportMark::Zaznam > RecordNumber(0)).remove();
}

bool holdsMarks(Books& books, const QString& path)
{
    const Table<ImportMark> table = importMarks(books);
    return table.exists() && table.find(ImportMark::Soubor == path).has_value();
}

void takeBackMarks(Books& books)
{
    const Table<ImportMark> table = importMarks(books);
    if (!table.exists())
        return;
    std::map<QString, std::vector<ImportMark>> bySource;
    table.all().forEach([&](const ImportMark& mark) { bySource[mark.soubor].push_back(mark); });
    std::optional<FileError> failed;
    for (const auto& [path, marks] : bySource) {
        try {
            // A source that is gone has nothing left to give back.
            if (QFileInfo::exists(path)) {
                formats::DbfFile file(path, formats::CodePage::Windows1250, formats::DbfFile::Mode::Update);
                // Its program may have written it again meanwhile: only records that are still there and marked
                // change.
                const int exported = indexOf(file.fields(), u"EXPORT");
                for (const ImportMark& mark : marks) {
                    const RecordNumber recno = mark.zaznam < 0 ? -mark.zaznam : mark.zaznam;
                    if (exported >= 0 && recno >= 1 && recno <= file.size() &&
                        file.record(recno).values[std::size_t(exported)].toLogical())
                        file.set(recno, u"EXPORT", Value(false));
                }
            }
        } catch (const FileError& error) {
            // Its rows wait for the next try, and no longer belong to the lines that a later input brings.
            books.transaction([&] {
                table.where(ImportMark::Soubor == path && ImportMark::Zaznam > RecordNumber(0))
                    .edit([](ImportMark& mark) { mark.zaznam = -mark.zaznam; });
            });
            if (!failed)
                failed = error;
            continue;
        }
        books.transaction([&] { table.where(ImportMark::Soubor == path).remove(); });
    }
    if (failed)
        throw *failed;
}

Distribution proposedDistribution(Books& books)
{
    const Dod company = books.dod.row();
    const int debit = 599 * books.station.cfksu;
    const int credit = 699 * books.station.cfksu;
    return {.period = company.dobdu,
            .costDebit = debit,
            .costCredit = credit,
            .costCentre = company.drez,
            .revenueDebit = debit,
            .revenueCredit = credit,
            .revenueCentre = company.drez};
}

namespace {

/// One side of the distribution: costs, or revenues with the sides turned round.
struct Spread {
    int bearing;  ///< the role of the jobs that take a share
    int overhead; ///< the role of the jobs whose amounts are spread
    bool costs;
};

bool inRange(int account, int first, int last, int ksu)
{
    return account >= first * ksu && account <= (last + 1) * ksu - 1;
}

/// Adds the remainder to the share with the largest amount, the first of equal ones; with no positive share, to the
/// one largest by absolute amount.
void addRemainder(std::vector<Doklad1>& shares, const Decimal& total, bool debit)
{
    if (shares.empty())
        return;
    const auto amount = [debit](const Doklad1& line) { return debit ? line.md : line.dal; };
    Decimal sum;
    for (const Doklad1& share : shares)
        sum += amount(share);
    if (sum == total)
        return;
    auto largest = shares.begin();
    const bool anyPositive = std::ranges::any_of(shares, [&](const Doklad1& line) { return amount(line).sign() > 0; });
    for (auto at = shares.begin(); at != shares.end(); ++at)
        if (anyPositive ? amount(*at) > amount(*largest) : amount(*at).abs() > amount(*largest).abs())
            largest = at;
    (debit ? largest->md : largest->dal) += total - sum;
}

std::vector<Doklad1> spread(Books& books, const Distribution& settings, const std::vector<Uzakaz>& jobs, bool costs)
{
    const int ksu = books.station.cfksu;
    const int centre = costs ? settings.costCentre : settings.revenueCentre;
    const QString text = (costs ? "Rozp.nákladů " : "Rozp.výnosů ") + settings.period.toString();
    std::map<QString, Decimal> net;
    std::map<QString, Uzakaz> byCode;
    for (const Uzakaz& job : jobs)
        byCode.emplace(job.zcis, job);
    books.kniha.where(Kniha::Obdobi == settings.period && Kniha::Zak != "").forEach([&](const Kniha& line) {
        const auto job = byCode.find(line.zak);
        if (job == byCode.end())
            return;
        const Uzakaz& j = job->second;
        if (costs && j.ntyp == 2 && inRange(line.ucet, j.nuct1, j.nuct2, ksu))
            net[j.zcis] += line.md - line.dal;
        if (!costs && j.vtyp == 2 && inRange(line.ucet, j.vuct1, j.vuct2, ksu))
            net[j.zcis] += line.dal - line.md;
    });

    std::vector<Doklad1> lines;
    Decimal total;
    for (const auto& [code, amount] : net) {
        total += amount;
        lines.push_back({.ucet = costs ? settings.costCredit : settings.revenueDebit,
                         .str = centre,
                         .zak = code,
                         .md = costs ? Decimal() : amount,
                         .dal = costs ? amount : Decimal(),
                         .pozn = text});
    }

    Decimal weights;
    for (const Uzakaz& job : jobs)
        if ((costs ? job.ntyp : job.vtyp) == 3)
            weights += costs ? job.nvaha : job.vvaha;
    std::vector<Doklad1> shares;
    for (const Uzakaz& job : jobs) {
        if ((costs ? job.ntyp : job.vtyp) != 3)
            continue;
        const Decimal weight =
            weights.isZero() ? Decimal() : divide((costs ? job.nvaha : job.vvaha) * 1000, weights, 2);
        if (weight.isZero())
            continue;
        const Decimal share = divide(total * weight, 1000, 2);
        shares.push_back({.ucet = costs ? settings.costDebit : settings.revenueCredit,
                          .str = centre,
                          .zak = job.zcis,
                          .md = costs ? share : Decimal(),
                          .dal = costs ? Decimal() : share,
                          .pozn = text});
    }
    addRemainder(shares, total, costs);
    lines.insert(lines.end(), shares.begin(), shares.end());
    return lines;
}

} // namespace

std::vector<Doklad1> distribute(Books& books, const Distribution& settings)
{
    const std::vector<Uzakaz> jobs = books.uzakaz.all().orderBy(Uzakaz::Zcis).rows();
    std::vector<Doklad1> lines = spread(books, settings, jobs, true);
    const std::vector<Doklad1> revenues = spread(books, settings, jobs, false);
    lines.insert(lines.end(), revenues.begin(), revenues.end());
    return lines;
}

void writeProgramTable(const QString& path)
{
    formats::DbfWriter writer(path, Doklad1::structure().fields());
    writer.commit();
}

std::vector<Doklad1> readProgramTable(const QString& path)
{
    if (QFileInfo(path).size() > largestSource)
        throw Refusal("Soubor " + path + " je větší než 64 MB. Import nebyl proveden");
    std::vector<Doklad1> lines = formats::DbfFile(path).rows<Doklad1>();
    std::erase_if(lines, [](const Doklad1& line) { return line.deleted; });
    for (Doklad1& line : lines) {
        if (const auto field = numberThatDoesNotFit(line))
            throw Refusal("řádek " + QString::number(line.recno) + ": číslo v poli " + *field + " se nevejde do pole " +
                          *field + ".");
        line.recno = 0;
        line.chyba = false;
    }
    return lines;
}

void settleCentres(Books& books, std::vector<Doklad1>& lines)
{
    const int overhead = books.dod.row().drez;
    std::map<int, bool> carries;
    books.syucty.all().forEach([&](const Syucty& account) { carries.emplace(account.sucet, account.sstred); });
    for (Doklad1& line : lines) {
        if (!books.station.cfstr) {
            line.str = 0;
            continue;
        }
        const auto found = carries.find(line.ucet / books.station.cfksu);
        if (found == carries.end() || !found->second)
            line.str = overhead;
    }
}

} // namespace obrix::ledger

// The books of a branch, merged into a central company's. Each line of the input is a row of one of the branch's
// tables: its name, then FIELD=value items, parted by tabs; a line that names no table or a value that does not fit
// is left out, as no branch could have stored it. The centre admits the desk PO, the bank account KB, the invoice types
// FV and FP and the kind ID, and holds invoice ID F0000000001 with 1000 Kč open. Every merge succeeds or is refused;
// it never takes a document whose ID the centre holds, and a second merge of the same books changes nothing.
#include "station.h"

#include "admin/rules/branch_merge.h"

#include <QRegularExpression>

using namespace obrix;

namespace {

template <class Row>
void create(Store& store, const QString& folder)
{
    store.create(folder, Row::structure().name(), Row::structure().fields());
}

void createMergedTables(Store& store, const QString& folder)
{
    create<Pokl>(store, folder);
    create<Uctyb>(store, folder);
    create<Drufakt>(store, folder);
    create<Drudokl>(store, folder);
    create<Pokladna>(store, folder);
    create<Platby>(store, folder);
    create<Faktury>(store, folder);
    create<Idoklady>(store, folder);
    create<Kniha>(store, folder);
    create<DaneId>(store, folder);
    create<Hlaknif>(store, folder);
    create<Plafa>(store, folder);
}

/// The value that `text` gives a field, or none when the field cannot hold it.
std::optional<Value> valueOf(const Field& field, const QString& text)
{
    Value value;
    switch (field.type) {
    case FieldType::Number: {
        const auto number = Decimal::parse(QString(text).replace(u',', u'.'));
        if (!number)
            return std::nullopt;
        value = *number;
        break;
    }
    case FieldType::Date:
        value = parseDate(text);
        break;
    case FieldType::DateTime:
        value = QDateTime(parseDate(text), QTime(12, 0));
        break;
    case FieldType::Logical:
        value = text.startsWith(u'T') || text.startsWith(u'A') || text == "1";
        break;
    default:
        value = text;
    }
    if (!field.fits(value))
        return std::nullopt;
    return value;
}

/// Appends the row that a line describes; gives false when the line is left out.
bool appendLine(Store& store, const QString& folder, const QString& line)
{
    const QStringList items = line.split(u'\t');
    const QString name = items.front().trimmed().toUpper();
    if (!admin::mergedTables().contains(name))
        return false;
    AnyTable table = store.table({folder}, name);
    const Fields& fields = table.fields();
    Record record;
    for (const Field& field : fields)
        record.values.push_back(*valueOf(field, field.type == FieldType::Number ? "0" : ""));
    for (const QString& item : items.mid(1)) {
        const int at = indexOf(fields, item.section(u'=', 0, 0).trimmed());
        if (at < 0)
            return false;
        const auto value = valueOf(fields[at], item.section(u'=', 1));
        if (!value)
            return false;
        record.values[at] = *value;
    }
    table.appendRecord(record);
    return true;
}

/// The centre as it is before the merge, made once and copied for each input.
struct Template {
    Template()
    {
        Store store;
        store.skipDiskSyncInTemporaryFolders();
        for (const QString& folder : {centre(), branch()})
            createMergedTables(store, folder);
        for (const char* line :
             {"POKL\tDRUPO=PO\tNAZPO=Hlavní\tIMP_ANO=T", "POKL\tDRUPO=XX\tNAZPO=Vlastní", "UCTYB\tDRUUC=KB\tIMP_ANO=T",
              "DRUFAKT\tDRUFA=FV\tSMEFA=O\tIMP_ANO=T", "DRUFAKT\tDRUFA=FP\tSMEFA=D\tIMP_ANO=T",
              "DRUDOKL\tDRUH=ID\tIMP_ANO=T",
              "FAKTURY\tID=F0000000001\tDRUFA=FV\tSMEFA=O\tCISFA=1\tCASFA=1000\tZBYFA=1000\tZBYFAM=1000"})
            if (!appendLine(store, centre(), line))
                std::abort();
    }

    QString centre() const { return root.filePath("CENTRUM"); }
    QString branch() const { return root.filePath("POBOCKA"); }

    QTemporaryDir root;
};

/// Every table of the folder, row by row, as text.
QStringList contents(Store& store, const QString& folder)
{
    QStringList seen;
    for (const QString& name : admin::mergedTables()) {
        seen << name;
        store.table({folder}, name).forEachRecord({}, [&](const Record& record) {
            QStringList values;
            for (const Value& value : record.values)
                values << value.toString();
            seen << values.join(u'|');
        });
    }
    return seen;
}

/// The IDs that more than one document of the table has.
template <class Row>
QStringList duplicateIds(const Table<Row>& table)
{
    QStringList ids, twice;
    for (const Row& row : table.rows())
        if (!row.id.trimmed().isEmpty())
            (ids.contains(row.id) ? twice : ids) << row.id;
    return twice;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Template made;
    const QString start = fuzz::freshFolder();
    const QString centre = start + "/CENTRUM", branchFolder = start + "/POBOCKA";
    for (const QString& folder : {centre, branchFolder}) {
        QDir().mkpath(folder);
        const QString source = (folder == centre ? made.centre() : made.branch()) + u'/' + Store::databaseFileName;
        if (!QFile::copy(source, folder + u'/' + Store::databaseFileName))
            std::abort();
    }
    fuzz::TestStation test(start);
    Store& store = test.station.store;
    for (const QString& line : QString::fromUtf8(fuzz::bytesOf(data, size)).split(QRegularExpression("[\r\n]")))
        appendLine(store, branchFolder, line);

    Zq zq(test.station);
    Books books(zq, centre);
    Books branch(zq, branchFolder);
    try {
        admin::requireBranchBooks(branch);
        admin::mergeBranch(books, branch);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(duplicateIds(books.pokladna).isEmpty() && duplicateIds(books.platby).isEmpty() &&
                  duplicateIds(books.faktury).isEmpty() && duplicateIds(books.idoklady).isEmpty());
    const QStringList merged = contents(store, centre);
    const admin::BranchMerge again = admin::mergeBranch(books, branch);
    fuzz::require(again.cash == 0 && again.bank == 0 && again.supplier == 0 && again.customer == 0 && again.other == 0);
    fuzz::require(contents(store, centre) == merged);
    return 0;
}

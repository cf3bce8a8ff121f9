#include "masterdata/rules/partner_merge.h"

#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/platform/outside_program.h"
#include "framework/values/paths.h"
#include "framework/values/text.h"
#include "masterdata/rules/codes.h"
#include "masterdata/rules/partners.h"

#include <QFileInfo>

#include <algorithm>

namespace obrix::masterdata {

namespace {

struct SharedField {
    int inSource;
    int inPartner;
};

std::vector<SharedField> sharedFields(const Fields& source)
{
    const Fields& own = Afm::structure().fields();
    std::vector<SharedField> shared;
    for (int field = 0; field < std::ssize(own); ++field)
        if (const int found = indexOf(source, own[field].name); found >= 0 && source[found].type == own[field].type)
            shared.push_back({found, field});
    return shared;
}

/// The applications that the users of the stations agreed to run, one "station<TAB>path" a line. It lies in the
/// start folder, where no company's data reach.
constexpr const char* confirmedApplicationsFile = "aplikace.cfg";

QString confirmationOf(const Station& station, const QString& application)
{
    return station.name + u'\t' + application;
}

/// The sales program's table and its memo file are read whole into memory before the question; no register of
/// partners comes near this.
constexpr qint64 largestForeignPartners = qint64(256) << 20;

/// The table's bytes and those of the memo file beside it, of either kind.
qint64 sizeWithMemos(const QString& table)
{
    const QFileInfo file(table);
    qint64 size = file.size();
    for (const char* memo : {"FPT", "DBT"})
        size += QFileInfo(resolvePath(file.absolutePath(), file.completeBaseName() + '.' + memo)).size();
    return size;
}

/// The partner's number that a row of the sales program gives, kept as a number or as text: 0 for a row without one,
/// and none for a value that no partner's number can be.
std::optional<qint64> statedPartner(const Value& value)
{
    const bool isText = value.is<QString>();
    const QString text = isText ? value.toString().trimmed() : QString();
    const Decimal number = isText ? Decimal(leadingNumber(text)) : value.toNumber();
    // Read short, a number with a stray character after its digits would name another partner.
    if (isText && !number.isZero() && !std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    if (number.isZero())
        return 0;
    if (!number.isWhole() || number < 1 || number > lastPartnerNumber)
        return std::nullopt;
    return number.toInteger();
}

/// 0 for a value that is no partner's number.
qint64 partnerNumber(const Value& value)
{
    return statedPartner(value).value_or(0);
}

} // namespace

bool namesMergeApplication(const QString& path)
{
    return QFileInfo(QString(path).replace(u'\\', u'/')).fileName().endsWith(".APP", Qt::CaseInsensitive);
}

QString mergeApplication(const Station& station, const QString& path)
{
    const auto refuse = [&] {
        throw Refusal("Aplikaci " + path +
                          " pro zatřídění adresáře nelze spustit: musí ležet ve startovní složce "
                          "nebo ve složce firmy.",
                      Refusal::Style::Stop);
    };
    if (path.contains(".."))
        refuse();
    const QFileInfo application(station.path(path));
    if (!application.isFile())
        throw Refusal("Nenašel jsem aplikaci " + path + "\n pro zatřídění adresáře !", Refusal::Style::Stop);
    // Seen through any link, the file itself must lie there.
    const QStringList allowed{QFileInfo(station.startFolder).canonicalFilePath(),
                              QFileInfo(station.companyFolder()).canonicalFilePath()};
    if (!allowed.contains(QFileInfo(application.canonicalFilePath()).path()))
        refuse();
    return application.canonicalFilePath();
}

bool isConfirmedApplication(const Station& station, const QString& application)
{
    const QString file = station.path(confirmedApplicationsFile);
    return QFileInfo::exists(file) && QString::fromUtf8(formats::readBytes(file, 1 << 20))
                                          .split(u'\n')
                                          .contains(confirmationOf(station, application));
}

void confirmApplication(const Station& station, const QString& application)
{
    const QString file = station.path(confirmedApplicationsFile);
    QByteArray lines = QFileInfo::exists(file) ? formats::readBytes(file, 1 << 20) : QByteArray();
    formats::writeBytes(file, lines + confirmationOf(station, application).toUtf8() + '\n');
}

void runMergeApplication(const Station& station, const QString& application)
{
    ensure(station.store.isIdle(), "no transaction is open while an outside program runs");
    if (!platform::runAndWait({.program = application, .folder = station.startFolder}).succeeded())
        throw Refusal("Aplikace " + application + " neproběhla správně.", Refusal::Style::Stop);
}

Dataset readForeignPartners(const Station& station, const QString& path)
{
    const QString file = station.path(QFileInfo(station.path(path)).suffix().isEmpty() ? path + ".DBF" : path);
    try {
        if (sizeWithMemos(file) > largestForeignPartners)
            throw FileError(file, "je větší než 256 MB.");
        const formats::DbfFile table(file, formats::CodePage::Dos852);
        const int number = indexOf(table.fields(), u"FCIS");
        if (number < 0)
            throw FileError(file, "chybí pole FCIS");
        // A number that the register cannot hold as it stands is refused here, before anything is asked or
        // merged, with the record that holds it.
        const auto shared = sharedFields(table.fields());
        std::vector<std::vector<Value>> rows;
        table.forEachRecord([&](const formats::DbfRecord& record) {
            if (record.deleted)
                return;
            // A row without a number is passed by, but one whose number no partner can have would go missing
            // without a word.
            const Value& stated = record.values[number];
            if (!statedPartner(stated))
                throw FileError(file, "věta " + QString::number(record.recno) + ": pole FCIS má nepřípustnou hodnotu " +
                                          stated.toString().trimmed() + ".");
            for (const auto [inSource, inPartner] : shared) {
                const Field& field = Afm::structure().fields()[inPartner];
                const Value& value = record.values[inSource];
                const bool exact =
                    field.type != FieldType::Number || value.toNumber().round(field.decimals) == value.toNumber();
                if (field.type == FieldType::Number && partnerNumber(record.values[number]) != 0 &&
                    (!field.fits(value) || !exact))
                    throw FileError(file, "věta " + QString::number(record.recno) + ": pole " + field.name +
                                              " má nepřípustnou hodnotu " + value.toString() + ".");
            }
            rows.push_back(record.values);
        });
        return Dataset(table.fields(), std::move(rows));
    } catch (const FileError& error) {
        throw Refusal(error.text(), Refusal::Style::Stop);
    }
}

void mergePartners(Books& books, const Dataset& source, const std::function<void(int, qint64)>& merging)
{
    const auto shared = sharedFields(source.fields());
    books.transaction([&] {
        for (int row = 0; row < source.size(); ++row) {
            const qint64 number = partnerNumber(source.at(row, u"FCIS"));
            if (number == 0)
                continue;
            merging(row, number);
            const auto known = findEvenDeleted(books.afm, Afm::Fcis == number);
            Afm partner = known.value_or(Afm{});
            for (const auto [inSource, inPartner] : shared)
                Afm::structure().set(&partner, inPartner, source.at(row, inSource));
            partner.fcis = number;
            partner.deleted = false;
            known ? books.afm.update(*known, partner) : books.afm.append(partner);
        }
    });
}

} // namespace obrix::masterdata

/*
 * Turns the saved settings row of a bank export into the options, file name and path that the
 * export uses, and turns options back into text for saving. Saved text is read over a set of
 * defaults, which differ between the dialog and the writer: a damaged set is tolerated by the
 * first and refused by the second. File names are checked to stay below the export folder before
 * the payment date is put into them.
 */
#include "payorders/rules/export_settings.h"

#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/text.h"

#include <algorithm>

namespace obrix::payorders {

const QStringList& formatCaptions()
{
    static const QStringList captions{"KB - komp.médium (ABO formát)",
                                      "HomeBanking - ČSOB",
                                      "HomeBanking - Česká spořitelna",
                                      "TXT - pevný formát",
                                      "MultiCash (ČSOB)",
                                      "CITIBANK (IMP)",
                                      "MultiCash - platby v CM (ČSOB)"};
    return captions;
}

// The names given here must match those that restore() looks up, or a saved value would not be
// read back. A format outside the list gets an empty set and no error.
formats::Variables ExportOptions::variablesOf(int format)
{
    switch (format) {
    case Abo:
    case HomeBankingCsob:
    case CitiBank:
        return {{"skbuct", skbuct}, {"skbinp", skbinp}};
    case HomeBankingCs:
    case FixedText:
        return {{"skbuct", skbuct}};
    case MultiCash:
        return {{"skbuct", skbuct}, {"skbzkr", skbzkr}};
    case Foreign:
        return {{"skb_nazev", skb_nazev}, {"skb_mena", skb_mena},   {"skb_swift", skb_swift},
                {"skb_ucet", skb_ucet},   {"skb_ucetp", skb_ucetp}, {"skb_kodb", skb_kodb}};
    default:
        return {};
    }
}

namespace {

// Overwrites only the variables that the saved text holds with a value; a missing or null one
// keeps the default set by the caller. The text is parsed before the first assignment, so one that
// fails to parse changes nothing.
void restore(ExportOptions& options, const Nastimp& row)
{
    if (row.popis.trimmed().isEmpty())
        return;
    const formats::SavedValues saved = formats::parseVariables(row.popis, "POPIS " + row.nazev.trimmed());
    const auto take = [&](const char* name, auto& variable) {
        const auto found = saved.find(name);
        if (found != saved.end() && !found->second.isNull())
            variable = found->second.to<std::remove_reference_t<decltype(variable)>>();
    };
    take("skbuct", options.skbuct);
    take("skbinp", options.skbinp);
    take("skbzkr", options.skbzkr);
    take("skb_nazev", options.skb_nazev);
    take("skb_mena", options.skb_mena);
    take("skb_swift", options.skb_swift);
    take("skb_ucet", options.skb_ucet);
    take("skb_ucetp", options.skb_ucetp);
    // A bank code may have been saved as a text such as "0300" or as the number 300.
    if (const auto found = saved.find("skb_kodb"); found != saved.end() && !found->second.isNull())
        options.skb_kodb = static_cast<int>(found->second.is<QString>() ? leadingNumber(found->second.toString())
                                                                        : found->second.toNumber().toInteger());
}

} // namespace

ExportOptions dialogOptions(const Nastimp& row, const QString& companyName)
{
    ExportOptions options{.skb_nazev = companyName};
    try {
        restore(options, row);
    } catch (const FileError&) {
        // A damaged set leaves the dialog at its defaults; saving it replaces the set.
    }
    return options;
}

// With nothing saved, the writer works with skbinp 1 and skb_kodb 300, which dialogOptions() does
// not set.
ExportOptions writerOptions(const Nastimp& row, const QString& companyName)
{
    ExportOptions options{.skbinp = 1, .skb_nazev = companyName, .skb_kodb = 300};
    try {
        restore(options, row);
    } catch (const FileError& error) {
        throw Refusal(error.text(), Refusal::Style::Stop);
    }
    return options;
}

QString optionsText(ExportOptions options, int format)
{
    return formats::variablesText(options.variablesOf(format));
}

void checkFileName(const QString& pattern)
{
    // The file goes into the folder chosen for the export, or a folder below it: a name from the root, on a drive of
    // its own or going up a folder would write it, or replace another file, outside.
    const QString name = pattern.trimmed();
    // Both kinds of slash separate parts, and only a whole part of two dots counts as going up:
    // "A\..\B.TXT" is refused, while "A..B.TXT" and "OUT\B.TXT" pass.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    const bool goesUp = std::ranges::any_of(parts, [](const QString& part) { return part.trimmed() == ".."; });
    if (name.startsWith(u'\\') || name.startsWith(u'/') || name.contains(u':') || goesUp)
        throw Refusal("Název souboru " + name + " vede mimo složku exportu.", Refusal::Style::Stop);
}

// Only the first DDMM, in capitals, is replaced: "PDDMM.TXT" paid on 5 March gives "P0503.TXT". A
// null date formats as empty text, so the four letters would just vanish.
QString exportFileName(const Nastimp& row, QDate paymentDate)
{
    QString name = row.soubuc.trimmed();
    if (name.isEmpty())
        return "BANKA.TXT";
    checkFileName(name);
    if (const auto at = name.indexOf("DDMM"); at >= 0)
        name.replace(at, 4, paymentDate.toString("ddMM"));
    return name;
}

// Without `withSeparator` the folder and the name are joined as they stand, so "C:\OUT" and
// "A.TXT" give "C:\OUTA.TXT". A name that checkFileName() refuses throws from here too.
QString exportPath(const Nastimp& row, QDate paymentDate, bool withSeparator)
{
    QString folder = row.soubvf.trimmed();
    // No folder is the start folder, as for the domestic files, and not the root of the disk.
    if (withSeparator && !folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return nativePath(folder + exportFileName(row, paymentDate));
}

// A name of nothing but spaces counts as unnamed. Rows of another Typimp are left alone.
void removeUnnamedExports(Books& books)
{
    books.transaction([&] {
        for (const Nastimp& row : books.nastimp.where(Nastimp::Typimp == 3).rows())
            if (row.nazev.trimmed().isEmpty())
                books.nastimp.remove(row);
        books.nastimp.pack();
    });
}

// The company's name goes in twice: as the default of skb_nazev, which a saved value replaces, and
// as companyName, which is always the company's own. A damaged set throws the Refusal of
// writerOptions().
files::ForeignOptions foreignOptions(const Nastimp& row, const Dod& company)
{
    const ExportOptions options = writerOptions(row, company.dna1);
    return {.skb_nazev = options.skb_nazev,
            .skb_mena = options.skb_mena,
            .skb_swift = options.skb_swift,
            .skb_ucet = options.skb_ucet,
            .skb_ucetp = options.skb_ucetp,
            .skb_kodb = options.skb_kodb,
            .companyName = company.dna1,
            .companyStreet = company.duli,
            .companyTown = company.dobe};
}

} // namespace obrix::payorders

/*
 * Lists the built-in report layouts with readable descriptions and manages the variants that users
 * keep of them in the table UREPORTY. standardReports() reads the layouts from the resources, and
 * ReportVariants merges them with the stored variants into rows. The editing methods change only
 * those rows in memory; save() then writes them all, numbering the positions of each report again.
 * copyStandard() is separate from this and writes a layout file at once.
 */
#include "shell/rules/report_variants.h"

#include "framework/values/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace obrix::shell {
namespace {

// Takes off one pair of equal quotes around the value, so "Kniha" in quotes gives Kniha. A lone
// quote or an unequal pair stays as it is.
QString unquoted(QString text)
{
    text = text.trimmed();
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    return text;
}

/// What a title says without the values filled in when printing: "Sborník {strana} faktur" is "Sborník faktur", and
/// "{nadpis} - {vyber}" says nothing.
QString fixedWords(const QString& title)
{
    // At least five letters in a row are needed to count as a description: "{nadpis} DPH" leaves
    // "DPH", which is too short, and gives an empty string.
    static const QRegularExpression filled(R"(\{[^}]*\})"), word(R"(\p{L}{5,})"), ends(R"(^[\s,:;/-]+|[\s,:;/-]+$)");
    const QString fixed = QString(title).remove(filled).simplified().remove(ends);
    return fixed.contains(word) ? fixed : QString();
}

/// The title and the information of a built-in layout, from the settings at its top level.
StandardReport described(const QString& path)
{
    StandardReport report{.report = QFileInfo(path).completeBaseName().toUpper()};
    QStringList info{"Vestavěná sestava " + QFileInfo(path).fileName()};
    QFile file(path);
    // A layout that cannot be opened still gives a report, with its name but without information.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return report;
    static const std::vector<std::pair<QString, QString>> shown{
        {"title:", "Název: "}, {"subtitle:", "Podnadpis: "}, {"page:", "Stránka: "}, {"extends:", "Vychází ze: "}};
    QString subtitle;
    while (!file.atEnd()) {
        // Only the settings of the top level start at the left edge.
        const QString line = QString::fromUtf8(file.readLine());
        for (const auto& [key, caption] : shown)
            if (line.startsWith(key)) {
                // Trimming in unquoted() also removes the line end that readLine() leaves on.
                const QString value = unquoted(line.mid(key.size()));
                if (value.isEmpty())
                    continue;
                info << caption + (key == "extends:" ? value.toUpper() : value);
                // The title is used before the test for "{" below, because fixedWords() can still
                // keep the fixed part of a computed title.
                if (key == "title:" && report.popis.isEmpty())
                    report.popis = fixedWords(value);
                // A subtitle that is computed when printing says nothing in a list.
                if (value.contains(u'{'))
                    continue;
                if (key == "subtitle:" && subtitle.isEmpty())
                    subtitle = value;
                if (key == "extends:")
                    report.extends = value.toUpper();
            }
    }
    report.subtitle = subtitle;
    report.info = info.join('\n');
    return report;
}

bool sameReport(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<StandardReport> standardReports()
{
    std::vector<StandardReport> reports;
    const QDir builtIn(":/layouts");
    for (const QString& entry : builtIn.entryList({"*.yaml"}, QDir::Files, QDir::Name)) {
        StandardReport report = described(builtIn.filePath(entry));
        // Numbers run from 1 in the order of the file names, so a new layout can shift the numbers
        // of those after it.
        report.kod = int(reports.size()) + 1;
        reports.push_back(report);
    }
    // A layout without a title of its own is described by the title of the one it extends and its own subtitle, or
    // by naming the one it extends.
    const auto inherited = [&](const auto& self, const StandardReport& report, int depth) -> QString {
        // Follows extends until a layout with a title is found. The depth limit ends the search
        // when layouts without titles extend each other in a circle. The lambda gets itself as an
        // argument because it cannot name itself.
        if (!report.popis.isEmpty() || report.extends.isEmpty() || depth > 8)
            return report.popis;
        const auto base = std::ranges::find(reports, report.extends, &StandardReport::report);
        return base == reports.end() ? QString() : self(self, *base, depth + 1);
    };
    // The descriptions are collected apart and written back only after the loop. Written at once,
    // a composed "title - subtitle" would pass for the title of that layout, and a later one
    // extending it would inherit the subtitle too.
    std::vector<QString> descriptions;
    for (const StandardReport& report : reports) {
        const QString title = inherited(inherited, report, 0);
        if (!report.popis.isEmpty())
            descriptions.push_back(report.popis);
        else if (!title.isEmpty())
            descriptions.push_back(report.subtitle.isEmpty() ? title : title + " - " + report.subtitle);
        else if (!report.subtitle.isEmpty())
            descriptions.push_back(report.subtitle);
        else if (!report.extends.isEmpty())
            descriptions.push_back("Vychází ze: " + report.extends);
        else
            descriptions.push_back(report.info.section('\n', 0, 0));
    }
    for (std::size_t at = 0; at < reports.size(); ++at)
        reports[at].popis = descriptions[at];
    return reports;
}

// Gives the name in capitals without accents and without the characters listed in removed, and
// whether anything besides the case and outer spaces was changed. "č.1 přehled" becomes
// "C1PREHLED" with true, while "kniha" becomes "KNIHA" with false.
CleanName cleanLayoutName(const QString& typed)
{
    // The first two strings are read by the same index, so a letter added to one needs its partner
    // at the same place in the other.
    static const QString accented = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", plain = "ACDEEINORSTUUYZ", removed = " *+#?-/,.%\\|():;<>";
    const QString upper = typed.trimmed().toUpper();
    QString name;
    for (const QChar c : upper) {
        if (removed.contains(c))
            continue;
        const auto at = accented.indexOf(c);
        name += at >= 0 ? plain[at] : c;
    }
    return {name, name != upper};
}

ReportVariants::ReportVariants(Zq& zq, std::vector<StandardReport> reports) : zq_(zq)
{
    std::ranges::sort(reports, {}, &StandardReport::kod);
    const Table<Ureporty> stored = table(false);
    // Ordered by position, so that the rows of a report come out in ascending order. A missing
    // table simply means no variants; it is not created just for showing the form.
    const std::vector<Ureporty> variants =
        stored.exists() ? stored.all().orderBy(Ureporty::Poradi).rows() : std::vector<Ureporty>{};
    for (const StandardReport& report : reports) {
        // Every report gets a row at position 0, even without a stored variant. A stored variant
        // at position 0 fills this row, and the others add rows of their own.
        rows.push_back({.standard = report});
        for (const Ureporty& variant : variants) {
            if (variant.report != report.report)
                continue;
            if (variant.poradi != 0)
                rows.push_back({.standard = report, .poradi = variant.poradi});
            // The reference is taken after the push_back above, which may move the rows. The
            // search cannot fail, since the row at position 0 was added before the variants were
            // read.
            VariantRow& row =
                variant.poradi == 0
                    ? *std::ranges::find_if(
                          rows,
                          [&](const VariantRow& r) { return r.standard.report == report.report && r.poradi == 0; })
                    : rows.back();
            row.ureport = variant.ureport;
            row.upopis = variant.upopis;
            row.uinfo = variant.uinfo;
            row.uhlavni = variant.uhlavni;
        }
    }
}

Table<Ureporty> ReportVariants::table(bool creating) const
{
    Table<Ureporty> found = zq_.use<Ureporty>("UREPORTY");
    // Only save() asks for the table to be created; after that it has to be opened again.
    if (!found.exists() && creating) {
        zq_.station.store.create(zq_.station.startFolder, "UREPORTY", Ureporty::structure().fields());
        found = zq_.use<Ureporty>("UREPORTY");
    }
    return found;
}

// Clears the mark on all rows of the same report first, so that at most one of them is the main
// one.
void ReportVariants::setMain(std::size_t row)
{
    for (VariantRow& other : rows)
        if (sameReport(other.standard.report, rows.at(row).standard.report))
            other.uhlavni = false;
    rows[row].uhlavni = true;
}

// Adds an empty variant behind the last row of the same report and returns its index. With
// positions 0, 1 and 2 the new one gets 3. The indexes of all rows after it grow by one.
std::size_t ReportVariants::addPosition(std::size_t row)
{
    VariantRow added = rows.at(row);
    added.ureport.clear();
    added.upopis.clear();
    added.uinfo.clear();
    std::size_t last = row;
    for (std::size_t at = 0; at < rows.size(); ++at)
        if (rows[at].standard.report == added.standard.report) {
            added.poradi = std::max(added.poradi, rows[at].poradi);
            last = at;
        }
    ++added.poradi;
    rows.insert(rows.begin() + std::ptrdiff_t(last) + 1, added);
    return last + 1;
}

// Only sets or takes back the mark; the row stays in the list, and save() leaves out the marked
// ones.
void ReportVariants::toggleDelete(std::size_t row)
{
    rows.at(row).smazat = !rows.at(row).smazat;
}

QString ReportVariants::userLayout(std::size_t row) const
{
    return QDir(zq_.station.startFolder).filePath(rows.at(row).ureport.trimmed());
}

QString ReportVariants::copyStandard(std::size_t row, const std::function<QString(const QString&)>& layoutNamed) const
{
    const VariantRow& variant = rows.at(row);
    if (variant.ureport.trimmed().isEmpty())
        throw Refusal("Zadejte název uživatelské sestavy.", Refusal::Style::Stop, "Upozornění ...");
    const QString name = variant.ureport.trimmed();
    const QString target = userLayout(row) + ".yaml";
    // Printing finds a layout by its name in these folders before the built-in ones: a copy named as another layout
    // would be printed in its place, by every report that uses it. Named as its own built-in layout, it is the firm's
    // own form of that report, which its prints then take.
    const QString taken = layoutNamed(name);
    // A path that starts with ":" is a Qt resource, so the name found is the built-in layout
    // itself and not a file in a folder.
    const bool ownBuiltIn =
        name.compare(variant.standard.report.trimmed(), Qt::CaseInsensitive) == 0 && taken.startsWith(u':');
    if (QFileInfo::exists(target) || (!taken.isEmpty() && !ownBuiltIn))
        throw Refusal("Soubor již existuje.", Refusal::Style::Stop, "Upozornění ...");
    // Report names are held in capitals, but resource paths are case-sensitive, so the layout
    // files must have names in lower case.
    QFile standard(":/layouts/" + variant.standard.report.toLower() + ".yaml");
    if (!standard.open(QIODevice::ReadOnly))
        throw Refusal("Standardní sestava " + variant.standard.report + " nebyla nalezena.", Refusal::Style::Stop,
                      "Upozornění ...");
    // QSaveFile puts the target in place only at commit(), so a failed write leaves no partial
    // layout behind.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(standard.readAll()) < 0 || !file.commit())
        throw FileError(target, "soubor nelze zapsat");
    return "Byla vytvořena sestava " + target;
}

void ReportVariants::save()
{
    Table<Ureporty> stored = table(true);
    // A name cut by the field would belong to no report, and its variant would be lost to the form and to printing.
    const Fields& fields = stored.fields();
    const auto field = std::ranges::find(fields, QString("REPORT"), &Field::name);
    // 0 means that the width is not known, and the length is then not checked.
    const int width = field == fields.end() ? 0 : field->width;
    stored.transaction([&] {
        std::map<QString, int> kept;
        for (const VariantRow& row : rows) {
            const QString report = row.standard.report.toUpper();
            // The report is entered even if all its rows are marked deleted. Its count then stays
            // 0, and the last loop removes everything stored for it.
            kept.try_emplace(report, 0);
            if (row.smazat)
                continue;
            // Positions are numbered again without gaps: of 0, 1 and 2 with 1 deleted, the last is
            // saved as 1. An empty row still uses up its number, so a variant after it keeps its
            // place.
            const int poradi = kept[report]++;
            const auto existing = stored.find(Ureporty::Report == report && Ureporty::Poradi == poradi);
            // A position without a variant needs no row.
            if (row.ureport.trimmed().isEmpty() && row.upopis.trimmed().isEmpty() && row.uinfo.isEmpty() &&
                !row.uhlavni) {
                // A variant that was emptied in the form must also lose its stored row.
                if (existing)
                    stored.remove(*existing);
                continue;
            }
            if (width > 0 && report.size() > width)
                throw Refusal("Název sestavy " + report + " je delší, než pojme tabulka UREPORTY.",
                              Refusal::Style::Stop, "Upozornění ...");
            Ureporty written{.report = report,
                             .poradi = poradi,
                             .ureport = row.ureport,
                             .upopis = row.upopis,
                             .uinfo = row.uinfo,
                             .uhlavni = row.uhlavni};
            if (existing)
                stored.update(*existing, written);
            else
                stored.append(written);
        }
        // Removes what is left above the new count, such as position 2 after three rows became
        // two. Stored variants of reports that are not among the rows are not touched.
        for (const auto& [report, count] : kept)
            stored.where(Ureporty::Report == report && Ureporty::Poradi >= count).remove();
    });
}

} // namespace obrix::shell

/*
 * Cash lines of the journal are matched to cash documents in a copy held in memory, and the lines
 * that changed are then written back. The copy starts with its link marks cleared, and each desk's
 * documents claim lines from it in turn. A claimed line is marked again, which keeps later
 * documents from taking it, so the order of desks and documents decides who gets a line that suits
 * several.
 */
#include "admin/rules/cash_journal_repair.h"

#include "framework/formats/variable_set.h"

namespace obrix::admin {
namespace {

const char* const settingsFile = "obrix.cfg";
const char* const codeName = "oprav_hkf_kod";
const char* const doneMark = "T";

bool isCashLine(const Hlaknif& line)
{
    return line.dtyp.trimmed().startsWith(u'P');
}

bool isFree(const Hlaknif& line)
{
    return isCashLine(line) && line.div.trimmed().isEmpty();
}

// A document whose `caspop` is zero counts as "PV", even when both its amounts are zero.
QString typeOf(const Pokladna& document)
{
    return document.caspop.isZero() ? "PV" : "PP";
}

void linkTo(Hlaknif& line, const Pokladna& document)
{
    line.div = doneMark;
    line.dtyp = typeOf(document);
    line.dintcis = document.cvupo;
    line.dobdobi = document.obdpo;
    line.ddruh = document.oznpo;
}

/// The lines that already name the document get its key, when their amounts agree with it.
bool linkById(std::vector<Hlaknif>& journal, const Pokladna& document)
{
    Decimal md, dal;
    // Gathered first and changed only after the check, so a refusal leaves the journal as it was
    // for the search by amount.
    std::vector<Hlaknif*> lines;
    for (Hlaknif& line : journal)
        if (isFree(line) && line.did == document.id) {
            md += line.md;
            dal += line.dal;
            lines.push_back(&line);
        }
    // One agreeing side is enough: a receipt of 100 has `caspov` 0, while its balanced lines add
    // up to 100 on both sides.
    if (lines.empty() || (md != document.caspop && dal != document.caspov))
        return false;
    for (Hlaknif* line : lines)
        linkTo(*line, document);
    return true;
}

/// Otherwise the run of free cash lines that starts with the document's amount on its account, up to where debits and
/// credits balance.
void linkByAmount(std::vector<Hlaknif>& journal, const Pokladna& document)
{
    const bool receipt = !document.caspop.isZero();
    const auto start = std::ranges::find_if(journal, [&](const Hlaknif& line) {
        return isFree(line) && line.ucet == document.anupo &&
               (receipt ? line.md == document.caspop : line.dal == document.caspov);
    });
    // For a receipt of 121, a debit of 121 followed by credits of 100 and 21 balances at the third
    // line, and the run ends there. Without a starting line nothing is linked.
    Decimal md, dal;
    for (auto line = start; line != journal.end(); ++line) {
        if (!isFree(*line))
            continue;
        md += line->md;
        dal += line->dal;
        linkTo(*line, document);
        // These lines were not matched by ID, so they take over the document's ID and text too.
        line->did = document.id;
        line->pozn = document.nazpo;
        if (md == dal)
            break;
    }
}

} // namespace

QString repairAccessCode(const Station& station)
{
    QString code;
    formats::restoreVariables(station.path(settingsFile), {{codeName, code}});
    return code.trimmed();
}

void storeNewInstallationRepairCode(const Station& station)
{
    QString code = "jq";
    formats::saveVariables(station.path(settingsFile), {{codeName, code}});
}

void repairCashJournal(Books& books, const std::function<void(const Pokl&)>& showing)
{
    books.open(books.pokl, books.pokladna, books.hlaknif);
    // Taken before the rows are read, so that the copy still matches the table when it is written
    // back.
    const Lock desks = books.pokl.exclusive(), documents = books.pokladna.exclusive(),
               lines = books.hlaknif.exclusive();
    const std::vector<Hlaknif> stored = books.hlaknif.rows();
    std::vector<Hlaknif> journal = stored;
    for (Hlaknif& line : journal)
        line.div.clear();
    const std::vector<Pokladna> cash = books.pokladna.rows();
    for (const Pokl& desk : books.pokl.rows()) {
        if (showing)
            showing(desk);
        for (const Pokladna& document : cash)
            if (document.oznpo.trimmed() == desk.drupo.trimmed() && !linkById(journal, document))
                linkByAmount(journal, document);
    }
    books.transaction([&] {
        // Both lists keep the same order and length, so equal positions mean the same line.
        for (std::size_t at = 0; at < journal.size(); ++at)
            if (!(journal[at] == stored[at]))
                books.hlaknif.update(books.hlaknif.read(stored[at].recno), journal[at]);
    });
}

} // namespace obrix::admin

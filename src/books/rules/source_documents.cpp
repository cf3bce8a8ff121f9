/*
 * Completes ledger lines from the cash, bank, invoice and internal documents whose ids they carry,
 * and finds the partner behind a line. The first letter of a line's type, P, B or F, picks the
 * table. The completing functions change the lines in place and look a document up line by line,
 * while DocumentPartners queries its three tables once, when constructed, and then answers from
 * hashes.
 */
#include "books/rules/source_documents.h"

#include "framework/store/sql.h"

namespace obrix::books {

using posting::LedgerItem;

namespace {

template <class Document>
std::optional<Document> documentOf(const Table<Document>& table, const LedgerItem& item)
{
    // A line without an id gets no document and no search, so a stored row whose id is blank
    // cannot match it.
    return item.did.isEmpty() ? std::nullopt : table.find(Document::Id == item.did);
}

void completeText(LedgerItem& item, const Pokladna& document, const Dod& company)
{
    if (item.pozn.isEmpty())
        item.pozn = company.dpoznpo && !document.naz2po.isEmpty() ? document.naz2po : document.nazpo;
}

QHash<QString, qint64> partnersById(const Sql& documents)
{
    QHash<QString, qint64> partners;
    documents.forEach([&](const SqlRow& row) { partners.insert(row.text(0), row.integer(1)); });
    // Without this, a row with a blank id would give its partner to lines that have no document;
    // now the lookup yields 0 for them.
    partners.remove({});
    return partners;
}

} // namespace

void completeFromDocuments(Books& books, std::vector<LedgerItem>& items)
{
    const Dod company = books.dod.row();
    for (LedgerItem& item : items) {
        if (item.neexp) {
            if (const auto header = documentOf(books.idoklady, item))
                std::tie(item.dat_prip, item.dat_uct) = std::tie(header->datuskut, header->dat);
        } else if (item.dtyp.startsWith('P')) {
            if (const auto document = documentOf(books.pokladna, item)) {
                item.dat_prip = document->datpo;
                completeText(item, *document, company);
            }
        } else if (item.dtyp.startsWith('B')) {
            item.dat_prip = documentOf(books.platby, item).value_or(Platby{}).datpl;
        } else if (item.dtyp.startsWith('F')) {
            item.dat_prip = documentOf(books.faktury, item).value_or(Faktury{}).prifa;
        }
    }
}

void completeCashTexts(Books& books, std::vector<LedgerItem>& items)
{
    const Dod company = books.dod.row();
    // A cash line is known by its type: the code of its desk, its kind, may begin with any letter.
    for (LedgerItem& item : items)
        if (item.pozn.isEmpty() && item.dtyp.startsWith('P'))
            if (const auto document = documentOf(books.pokladna, item))
                completeText(item, *document, company);
}

DocumentPartners::DocumentPartners(Books& books)
    : cash_(partnersById(Sql("SELECT ID, CFMPO FROM documents").with("documents", books.pokladna.all()))),
      bank_(partnersById(Sql("SELECT ID, CFMPL FROM documents").with("documents", books.platby.all()))),
      invoices_(partnersById(Sql("SELECT ID, CFMFA FROM documents").with("documents", books.faktury.all())))
{}

qint64 DocumentPartners::of(const LedgerItem& item) const
{
    if (item.dtyp.startsWith('F'))
        return invoices_[item.did];
    const qint64 own = item.dtyp.startsWith('P') ? cash_[item.did] : item.dtyp.startsWith('B') ? bank_[item.did] : 0;
    // The document's own partner wins. If a bank line's document has partner 0 and the line
    // settles an invoice of partner 12, the result is 12.
    return own == 0 && item.styp.startsWith('F') ? invoices_[item.sid] : own;
}

} // namespace obrix::books

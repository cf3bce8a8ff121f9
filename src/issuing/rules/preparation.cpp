#include "issuing/rules/preparation.h"

#include "issuing/rules/goods_invoice.h"

namespace obrix::issuing {

namespace {

Query<Vstup> waiting(Books& books)
{
    return books.vstup.where(Vstup::Zsou == false && Vstup::Zcis == 0);
}

} // namespace

bool hasPreparedItems(Books& books)
{
    return books.vstup.where(Vstup::Zsou == false).exists();
}

std::vector<qint64> preparedCustomers(Books& books)
{
    std::set<qint64> customers;
    waiting(books).forEach([&](const Vstup& item) { customers.insert(item.zcfm); });
    return {customers.begin(), customers.end()};
}

void takePrepared(Books& books, IssuedDocument& document, qint64 customer)
{
    const Dodf settings = books.dodf.row();
    for (const Vstup& prepared : waiting(books).where(Vstup::Zcfm == customer).rows()) {
        auto free = std::ranges::find_if(document.items, isFree);
        IssuedItem& item = free != document.items.end() ? *free : document.items.emplace_back();
        item = {.zcis = prepared.zcis_zb,
                .znar = prepared.znar,
                .zmno = prepared.zmno,
                .zcen = prepared.zcen,
                .zjme = prepared.zjme,
                .zsaz = prepared.zsaz,
                .zvstup = prepared.recno};
        recompute(settings, document.lbrezim_pdp, item);
    }
}

void markPrepared(Books& books, const std::vector<RecordNumber>& items, qint64 invoice)
{
    for (const RecordNumber recno : items) {
        const Vstup item = books.vstup.read(recno);
        // The document bills what it took over while it waited: an item billed by another invoice since, whatever
        // number that one was given, or taken back into the preparation, would be billed twice.
        if (item.deleted || item.zsou)
            throw Refusal(preparedMeanwhile, Refusal::Style::Stop);
        books.vstup.edit(recno, [&](Vstup& marked) {
            marked.zsou = true;
            marked.faktura = invoice;
        });
    }
}

} // namespace obrix::issuing

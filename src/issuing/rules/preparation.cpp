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
                .zsaz = prepared.zsaz};
        recompute(settings, document.lbrezim_pdp, item);
        if (std::ranges::find(document.prepared, prepared.recno) == document.prepared.end())
            document.prepared.push_back(prepared.recno);
    }
}

} // namespace obrix::issuing

/*
 * Builds an issued document either from the settings, for a new goods invoice, or from a stored
 * copy, for a correction, and works out what a counter holds after a number is used. A new
 * document only reads its number from the settings; nothing here advances the counter.
 * `numberAfter` counts copies already stored, so it must run after the store of the document's own
 * copy.
 */
#include "issuing/rules/issued_document.h"

#include "framework/values/errors.h"
#include "issuing/rules/copy_codec.h"

namespace obrix::issuing {

bool IssuedDocument::isCzk() const
{
    // The comparison is exact after trimming, so "czk" in small letters counts as another
    // currency.
    const QString code = pp_mena.trimmed();
    return code.isEmpty() || code == "Kč" || code == "CZK";
}

std::vector<RecordNumber> IssuedDocument::preparedItems() const
{
    // Rows holding 7, 0, 7 and 9 give 7 and 9: zero means no prepared item, and a repeated one is
    // taken once, in the order of the rows.
    std::vector<RecordNumber> taken;
    for (const IssuedItem& item : items)
        if (item.zvstup != 0 && !isFree(item) && std::ranges::find(taken, item.zvstup) == taken.end())
            taken.push_back(item.zvstup);
    return taken;
}

IssuedDocument newGoodsInvoice(Books& books, QDate today)
{
    const Dodf settings = books.dodf.row();
    IssuedDocument document;
    document.fakp = settings.dfak;
    document.lltxt = invoiceTitle;
    // The invoice that a debit or credit note corrects is dated by the calendar, not by the working date.
    document.lldat = books.station.clock.today();
    document.llna1 = document.llna2 = QString(30, u' ');
    document.lluct = QString(23, u' ');
    document.datpl = document.datvy = document.datod = today;
    document.llspl = settings.dspl;
    document.pdfa1 = settings.dfa1;
    document.pdfap1 = settings.dfap1;
    document.llpata1 = settings.dpata1;
    document.llpata2 = settings.dpata2;
    document.llpata3 = settings.dpata3;
    document.items.assign(blankRows, {});
    return document;
}

IssuedDocument documentOf(const Opisy& copy)
{
    IssuedDocument document;
    document.fakp = copy.cis;
    // A copy with `onast_vf` 7 gives the type 1007. Without a user's type an `otyp` outside 1 to 3
    // is drawn to the nearer end, so 0 reads as an invoice.
    document.lltypp = copy.onast_vf != 0 ? UserType + copy.onast_vf : std::clamp(copy.otyp, 1, 3);
    document.lltyp = std::clamp(copy.otyp, 1, 3);
    document.lltxt = document.lltyp == DebitNote    ? QString("F A K T U R A  -  D A Ň O V Ý    V R U B O P I S")
                     : document.lltyp == CreditNote ? QString("F A K T U R A  -  D A Ň O V Ý    D O B R O P I S")
                                                    : invoiceTitle;
    document.llcis = copy.ocisd;
    document.lldat = copy.odatd;
    document.llcfm = copy.ocfm;
    document.llna1 = copy.ona1;
    document.llna2 = copy.ona2;
    document.lluli = copy.ouli;
    document.llobe = copy.oobe;
    document.llpsc = copy.opsc;
    document.llzeme = copy.ozeme;
    document.llico = copy.oico;
    document.lldic = copy.odic;
    document.lluct = copy.ouct;
    document.llsuli = copy.suli;
    document.llsobe = copy.sobe;
    document.llkprijemce = copy.okprijemce;
    document.llzal = copy.ozal;
    document.datpl = copy.odatpl;
    document.datvy = copy.odatvy;
    document.datod = copy.odatod;
    document.llspl = copy.ospl;
    document.llpla = copy.opla;
    document.llbank_ucet = copy.obank_ucet;
    document.pdfa1 = copy.odfa1;
    // Blank parts are skipped, so a filled third part after a blank second one becomes the second
    // line.
    for (const QString& more : {copy.odfa2, copy.odfa3})
        if (!more.trimmed().isEmpty())
            document.pdfa1 += "\n" + more;
    document.pdfap1 = copy.odfap1;
    if (!copy.odfap2.trimmed().isEmpty())
        document.pdfap1 += "\n" + copy.odfap2;
    document.llpata1 = copy.onappat1;
    document.llpata2 = copy.onappat2;
    document.llpata3 = copy.onappat3;
    document.llsml = copy.onapsml;
    document.llobj = copy.onapobj;
    document.llduvod = copy.oduvod;
    document.lbrezim_pdp = copy.rezim_pdp;
    document.pp_mena = copy.onapmena;
    // A copy without a rate reads as rate 1, which leaves an amount multiplied by it unchanged.
    document.pp_kurs = copy.onapkurs.isZero() ? Decimal(1) : copy.onapkurs;
    document.pp_jazyk = copy.onapjazyk == 0 ? 1 : copy.onapjazyk;
    document.iopisy = true;
    document.items = decodeItems(copy.ozbozi, copy.cis);
    return document;
}

qint64 numberAfter(Books& books, const Field& counter, qint64 number, const QString& kind, const QString& series,
                   const std::function<bool(const Opisy&)>& ofSeries)
{
    // If the counter can hold at most 9999, number 9998 gives 9999, while 9999 goes on to the
    // count of copies.
    if (counter.fits(number + 1))
        return number + 1;
    const std::vector<Opisy> copies = books.opisy.where(Opisy::Cis == number && Opisy::Dru == kind).rows();
    // The document's own copy is among those counted, so one is expected and only a second ends
    // the series.
    if (std::ranges::count_if(copies, [&](const Opisy& copy) { return !ofSeries || ofSeries(copy); }) > 1)
        throw Refusal("Číselná řada " + series + " je vyčerpána !", Refusal::Style::Stop);
    return number;
}

} // namespace obrix::issuing

/*
 * Gathers the reverse-charge records of type F, this year's and those last year's books add, into
 * statement lines, and writes one direction of them as the DPHEVD file. pdp_zaz keeps lines of
 * both directions and settles on the one to file; generuj_xml then writes what chosenLines lets
 * through. The lines are numbered on that way out, so the stored ones carry no usable order
 * number.
 */
#include "vat/rules/reverse_charge_statement.h"

#include "masterdata/rules/partners.h"
#include "posting/rules/reverse_charge.h"

namespace obrix::vat {

namespace {

// Cuts the country prefix in either letter case: "CZ12345678" gives "12345678", at most 12
// characters of it. A number without the prefix passes as it is, and an unknown partner gives an
// empty string.
QString domesticVatNumber(Books& books, qint64 partnerNumber)
{
    const auto partner = masterdata::findPartner(books, partnerNumber);
    const QString number = partner ? partner->fdic.trimmed() : QString();
    return number.startsWith("CZ", Qt::CaseInsensitive) ? number.mid(2, 12) : number;
}

} // namespace

std::vector<PdpRes0> ReverseChargeStatement::chosenLines() const
{
    std::vector<PdpRes0> chosen;
    for (const PdpRes0& line : lines) {
        if (line.smer == direction) {
            chosen.push_back(line);
            // The copy is numbered, not the stored line; the size after the push makes the first
            // one 1.
            chosen.back().poradi = static_cast<int>(chosen.size());
        }
    }
    return chosen;
}

ReverseChargeStatement pdp_zaz(Books& books, const TaxPeriod& range)
{
    ReverseChargeStatement statement{range, {}, "N", books.station.datum, Compiler::of(books)};
    std::vector<PdpZaz> records = books.pdp_zaz.where(PdpZaz::Druh == "F").rows();
    std::ranges::move(posting::lastYearsReverseChargeRecords(books, records), std::back_inserter(records));
    for (const PdpZaz& record : records) {
        // Old invoices without an ID have no records: a record of a blank ID would be any of theirs.
        if (record.did.trimmed().isEmpty())
            continue;
        const auto invoice = books.faktury.find(Faktury::Id == record.did);
        // Such an invoice is judged by ddobdfa alone: posted in 2012/03 and claimed in 2012/05, it
        // belongs to May's statement and not to March's.
        const bool isClaimedElsewhere = invoice && invoice->ddpriz == 1 && !invoice->ddobdfa.isEmpty();
        if (!invoice || !range.contains(isClaimedElsewhere ? invoice->ddobdfa : invoice->obdfa))
            continue;
        // A code missing from the list leaves kod_pln and jednotka blank, but the line itself
        // stays.
        const PdpCis supply = books.pdp_cis.find(PdpCis::IdPln == record.id_pln).value_or(PdpCis());
        statement.lines.push_back({.smer = invoice->smefa == "D" ? "N" : "P",
                                   .typ = "F",
                                   .druh = invoice->drufa,
                                   .intcis = invoice->sbofa,
                                   .dic = domesticVatNumber(books, invoice->cfmfa),
                                   .id_pln = record.id_pln,
                                   .kod_pln = supply.kod_pln,
                                   .duzp = invoice->duzpfa,
                                   .zaklad = record.zaklad,
                                   .mnozst = record.mnozst,
                                   .jednotka = supply.jednotka});
        // One supplier line is enough to turn the whole statement to "P"; the customer lines
        // remain in `lines`, and chosenLines leaves them out.
        if (statement.lines.back().smer == "P")
            statement.direction = "P";
    }
    return statement;
}

QByteArray generuj_xml(Books& books, const ReverseChargeStatement& statement)
{
    requireTaxpayerValues(books, statement.range.month(), statement.range.quarter(), statement.range.from.year());
    Sentence document("VetaD");
    document.pridej_tag("dokument", "EVD").pridej_tag("k_uladis", "DPH");
    // A range cannot be a month and a quarter at once, so at most one of "ctvrt" and "mesic" is
    // written, and neither for any other range.
    if (const int quarter = statement.range.quarter())
        document.pridej_tag("ctvrt", quarter);
    document.pridej_tag("d_poddp", statement.filed);
    if (const int month = statement.range.month())
        document.pridej_tag("mesic", month);
    document.pridej_tag("rok", statement.range.from.year());
    document.pridej_tag("typ_vypisu", statement.direction == "P" ? "D" : "O");

    Filing filing{"DPHEVD", {document, taxpayerSentence(books, statement.compiler)}};
    const auto lines = statement.chosenLines();
    for (const PdpRes0& line : lines) {
        // The reference holds until the next emplace_back, which may move the sentences; hence a
        // new one is taken for each line.
        Sentence& sentence = filing.sentences.emplace_back("VetaE");
        sentence.pridej_tag("c_radku", line.poradi).pridej_tag("d_uskut_pl", line.duzp).pridej_tag("dic_dod", line.dic);
        sentence.pridej_tag("kod_pred_pl", line.kod_pln).pridej_tag("roz_pl", line.mnozst);
        sentence.pridej_tag("roz_pl_j", line.jednotka).pridej_tag("zakl_dane", line.zaklad);
    }
    // A statement without lines still carries one empty VetaE, placed before VetaR like the filled
    // ones.
    if (lines.empty())
        filing.sentences.emplace_back("VetaE");
    filing.sentences.emplace_back("VetaR");
    return filing.generuj();
}

} // namespace obrix::vat

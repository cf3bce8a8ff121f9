/*
 * Turns a finished VAT return into the XML file for the portal. generuj_xml first has the
 * company's data and the period checked, then adds the document and taxpayer elements, followed by
 * the numbered ones that dataSentences describes. The figures are read from the return by value
 * names such as R01D, the names that the return sheet gives its cells.
 */
#include "vat/rules/tax_return.h"

namespace obrix::vat {

namespace {

Sentence documentSentence(Books& books, const TaxReturn& filed)
{
    // This array and the next are indexed by the number of an enumerator, so their order must
    // follow ReturnKind and the type of dp_platce.
    constexpr std::array forms{"B", "O", "D"};
    constexpr std::array taxpayers{"P", "I", "S", "P"};
    Sentence sentence("VetaD");
    // Leaves the attribute out altogether when its value is empty; pridej_tag alone would still
    // write it.
    const auto addGiven = [&](const char* attribute, const Value& value) {
        if (!value.isEmpty())
            sentence.pridej_tag(attribute, value);
    };
    sentence.pridej_tag("dokument", "DP3").pridej_tag("k_uladis", "DPH").pridej_tag("c_okec", books.dodn.row().dphokec);
    addGiven("ctvrt", filed.napq);
    sentence.pridej_tag("d_poddp", books.station.datum)
        .pridej_tag("dapdph_forma", forms[static_cast<int>(filed.dp_druh)]);
    // Only a supplementary return carries this date; the other kinds go out without the attribute.
    if (filed.dp_druh == ReturnKind::Supplementary)
        sentence.pridej_tag("d_zjist", filed.dp_dat);
    sentence.pridej_tag("kod_zo", filed.nap_kod);
    addGiven("mesic", filed.napm);
    sentence.pridej_tag("rok", filed.napr).pridej_tag("trans", filed.udaje_ne ? "N" : "A");
    sentence.pridej_tag("typ_platce", taxpayers[static_cast<int>(filed.dp_platce)]);
    addGiven("zdobd_do", filed.napobd_do);
    addGiven("zdobd_od", filed.napobd_od);
    return sentence;
}

// Links an attribute of the file to a value of the return. The lists in dataSentences are numbered
// by position, from Veta1 to Veta6, so a list inserted between them would rename those after it.
struct Attribute {
    const char* name;
    const char* value;
    /// Outside the yearly settlement the attribute is left out while it has this value.
    std::optional<int> unset;
};

// clang-format off
const std::vector<Attribute> dataSentences[] = {
    {{"dan23", "R01D"}, {"dan5", "R02D"}, {"dan_dzb23", "R07D"}, {"dan_dzb5", "R08D"}, {"dan_pdop_nrg", "R09D"},
     {"dan_psl23_e", "R05D"}, {"dan_psl23_z", "R12D"}, {"dan_psl5_e", "R06D"}, {"dan_psl5_z", "R13D"},
     {"dan_pzb23", "R03D"}, {"dan_pzb5", "R04D"}, {"dan_rpren23", "R10D"}, {"dan_rpren5", "R11D"},
     {"dov_zb23", "R07Z"}, {"dov_zb5", "R08Z"}, {"obrat23", "R01Z"}, {"obrat5", "R02Z"}, {"p_dop_nrg", "R09Z"},
     {"p_sl23_e", "R05Z"}, {"p_sl23_z", "R12Z"}, {"p_sl5_e", "R06Z"}, {"p_sl5_z", "R13Z"}, {"p_zb23", "R03Z"},
     {"p_zb5", "R04Z"}, {"rez_pren23", "R10Z"}, {"rez_pren5", "R11Z"}},
    {{"dod_dop_nrg", "R23Z"}, {"dod_zb", "R20Z"}, {"pln_ost", "R26Z"}, {"pln_rez_pren", "R25Z"},
     {"pln_sluzby", "R21Z"}, {"pln_vyvoz", "R22Z"}, {"pln_zaslani", "R24Z"}},
    {{"tri_dozb", "R30DZ"}, {"tri_pozb", "R30PZ"}, {"dov_osv", "R32Z"}, {"opr_dluz", "R34D"}, {"opr_verit", "R33D"}},
    {{"dov_cu", "R42Z"}, {"nar_maj", "R47Z"}, {"nar_zdp23", "R43Z"}, {"nar_zdp5", "R44Z"}, {"od_maj", "R47D"},
     {"od_zdp23", "R43D"}, {"od_zdp5", "R44D"}, {"odkr_maj", "R47K"}, {"odkr_zdp23", "R43K"}, {"odkr_zdp5", "R44K"},
     {"odp_cu", "R42K"}, {"odp_cu_nar", "R42D"}, {"odp_rez_nar", "R45D"}, {"odp_rezim", "R45K"},
     {"odp_sum_kr", "R46K"}, {"odp_sum_nar", "R46D"}, {"odp_tuz23", "R40K"}, {"odp_tuz23_nar", "R40D"},
     {"odp_tuz5", "R41K"}, {"odp_tuz5_nar", "R41D"}, {"pln23", "R40Z"}, {"pln5", "R41Z"}},
    {{"koef_p20_nov", "koef_z"}, {"koef_p20_vypor", "koef_v", 1}, {"odp_uprav_kf", "R52D"}, {"pln_nkf", "R51NO"},
     {"plnosv_kf", "R50Z"}, {"plnosv_nkf", "R51BO"}, {"vypor_odp", "R53D", 0}},
    {{"dan_vrac", "R61D", 0}, {"dan_zocelk", "R62D"}, {"dano", "R66D"}, {"dano_da", "R64D"}, {"dano_no", "R65D"},
     {"odp_zocelk", "R63D"}, {"uprav_odp", "R60D", 0}},
};
// clang-format on

} // namespace

QByteArray generuj_xml(Books& books, const TaxReturn& filed)
{
    requireTaxpayerValues(books, filed.napm, filed.napq, filed.napr);
    Filing filing{"DPHDP3", {documentSentence(books, filed), taxpayerSentence(books, filed.compiler)}};
    int number = 0;
    for (const auto& attributes : dataSentences) {
        // The reference holds only until the next emplace_back, which may move the vector's
        // elements; the inner loop adds none.
        Sentence& sentence = filing.sentences.emplace_back("Veta" + QString::number(++number));
        for (const Attribute& attribute : attributes) {
            const Decimal value = filed.value(attribute.value);
            // At 0, dan_vrac is left out of an ordinary return but written when dp_vyporadani is
            // set. dan23 has no unset value, so it is written even at 0.
            if (filed.dp_vyporadani || !attribute.unset || value != *attribute.unset)
                sentence.pridej_tag(attribute.name, value);
        }
    }
    return filing.generuj();
}

} // namespace obrix::vat

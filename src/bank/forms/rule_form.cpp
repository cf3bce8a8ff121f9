#include "bank/forms/rule_form.h"

#include "bank/rules/deferred_items.h"
#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/partners.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/vat_balance.h"
#include "posting/rules/vat_split.h"

namespace obrix::bank {

using namespace ui;

namespace {

void conditionRows(Form& form, Predkb& rule)
{
    form.row("Číslo bankovního účtu:", text(rule.ucetpk));
    form.row("Popis položky:", text(rule.nazevpk));
    form.group("Volitelně:", [&] {
        form.row("Konst.s.:", number(rule.kspk), "Var.s.:", number(rule.vspk), "Spec.s.:", number(rule.sppk));
        form.section([&] { form.row("Částka v Kč:", number(rule.caspl)); });
    });
}

void typeRows(Books& books, Form& form, Predkb& rule, const std::optional<Decimal>& learnedFrom)
{
    // A rule of any amount learned from an item splits that item's amount: its rates would otherwise split nothing,
    // and the item would go without the VAT it carries.
    const auto splitOf = [&] { return rule.caspl.isZero() ? learnedFrom.value_or(Decimal()) : rule.caspl; };
    Choices types{{"Univerz. doklad", "U"}};
    if (books.station.cfdph)
        types.emplace_back("Daňový doklad", "D");
    form.row("Typ položky:", list(rule.typpl, types));
    form.group("Daňový doklad:", [&] {
        form.row(posting::fmdane(books, rule.vat(),
                                 {.total = [=] { return splitOf().abs(); },
                                  .direction = [=] { return splitOf() > 0 ? "P" : "N"; },
                                  .enabled = [&] { return rule.typpl == "D"; }}));
    });
}

/// A cancelled picker leaves a typed account in its box: the rule would post to an account that the chart lacks. An
/// account that the stored rule has already passes, so that its other fields can still be changed.
void refuseUnknownAccounts(Books& books, const Predkb& rule)
{
    const Predkb stored = rule.recno == 0 ? Predkb{} : books.predkb.read(rule.recno);
    masterdata::refuseNewUnknownAccounts(books, {stored.aucetpk, stored.uct_zal}, {rule.aucetpk, rule.uct_zal});
}

Predkb store(Books& books, const Predkb& rule, const std::optional<Decimal>& learnedFrom)
{
    if (rule.aucetpk == 0)
        throw Refusal("Je nutné vyplnit účet");
    // The items that the rule makes tax documents take its split as it stands, into the VAT return. A rule of any
    // amount gives its split only to the item that it is learned from: a split typed for it must make up its amount,
    // and without one the rule posts that item, as every other, without VAT.
    const Decimal splitOf = rule.caspl.isZero() && hasSplit(rule.vat()) ? learnedFrom.value_or(Decimal()) : rule.caspl;
    if (rule.typpl == "D" && !splitOf.isZero() && !posting::isBalancedVat(books, rule.vat(), splitOf.abs()))
        throw Refusal(posting::unbalancedVat, Refusal::Style::Passing);
    refuseUnknownAccounts(books, rule);
    if (!jistota(books, "Uložit položku do předkontací", true))
        stay();
    return books.transaction([&] {
        refuseUnknownAccounts(books, rule);
        // The tax-document type is offered to a VAT payer only; another station may have unticked it since.
        if (rule.typpl == "D" && !posting::isVatPayer(books))
            throw Refusal(posting::notVatPayer, Refusal::Style::Stop);
        // Its items are counted on the VAT return by the rule's kind, which another station may have removed since the
        // form offered it; the kind that the stored rule has already stays.
        const Predkb before = rule.recno == 0 ? Predkb{} : books.predkb.read(rule.recno);
        if (rule.typpl == "D" && (before.typpl != "D" || rule.vat().kind != before.vat().kind) &&
            !posting::isKnownTaxKind(books, rule.vat().kind))
            throw Refusal(posting::unbalancedVat, Refusal::Style::Passing);
        // So is a new partner, which the rule gives every item that it posts.
        if (rule.cfmpl != before.cfmpl)
            masterdata::requirePartner(books, rule.cfmpl);
        if (rule.recno == 0)
            return books.predkb.append(rule);
        // The later of two saves wins, but a rule that another station deleted stays deleted.
        return books.predkb.edit(rule, [&](Predkb& row) {
            if (row.deleted)
                throw Refusal("Předkontaci mezitím vymazal jiný uživatel. Nebyla uložena.");
            row = rule;
        });
    });
}

} // namespace

std::optional<Predkb> predkbn(Books& books, Predkb rule, std::optional<Decimal> learnedFrom)
{
    if (rule.typpl != "D" || !books.station.cfdph)
        rule.typpl = "U";
    QString partnerName = masterdata::partnerName(books, rule.cfmpl);

    Form form(books, "Nastavení zaúčtování platby v bance");
    form.bind(rule);
    conditionRows(form, rule);
    typeRows(books, form, rule, learnedFrom);
    form.row("Partner:",
             masterdata::knownPartnerBox(books, rule.cfmpl, [&](const Afm& partner) { partnerName = partner.fna1; }),
             text(partnerName).like(Afm::Fna1).chars(30).readOnlyIf([&] { return rule.cfmpl != 0; }));
    form.group("Zaúčtovat na:", [&] {
        form.row("Účet:", masterdata::aucet(books, rule.aucetpk), "Stř.:", masterdata::str(books, rule.strpk),
                 "Zakázku:", masterdata::zak(books, rule.zakpk));
    });
    form.row("Zaúčtovat zálohu:", masterdata::accountBox(books, rule.uct_zal).onLeave([&] {
        if (rule.uct_zal != 0)
            masterdata::checkAccount(books, rule.uct_zal);
    }));
    form.buttons(okButton("Uložit", [&] { rule = store(books, rule, learnedFrom); }), cancelButton("Zrušit"));
    return form.run() ? std::optional(rule) : std::nullopt;
}

} // namespace obrix::bank

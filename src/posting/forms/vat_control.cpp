/*
 * Edits the split of one document's total into bases and VAT. The entry hooks and rate buttons all
 * go through apply(), which runs one VatCalculator rule on a copy of the split and writes the
 * result back to the host's row. A derivation keeps the kind in line with the direction, and
 * leaving the block balances the amounts. Total, direction and enabled state are asked of the host
 * when needed, whereas the kinds and company settings are read once, when the control is made.
 */
#include "posting/forms/vat_control.h"

#include "framework/ui/forms.h"
#include "posting/forms/reverse_charge_form.h"
#include "posting/forms/vat_boxes.h"

namespace obrix::posting {

using namespace ui;

namespace {

// The hooks capture `this`, so the object must neither move nor die while the form lives; fmdane
// keeps it in a shared pointer for that reason.
class VatControl {
public:
    VatControl(Books& books, VatFields fields, VatHost host)
        : books_(books), fields_(fields), host_(std::move(host)), company_(books.dod.row()),
          kinds_(books.dandok.all().orderBy(Dandok::Drudd).rows())
    {}

    void describe(Form& form)
    {
        const Box exempt = baseBox(fields_.base0).named("Bez DPH").onEnter(fillBase(VatRate::None));
        const Box reduced = baseBox(fields_.base1).named("Základ 1").onEnter(fillBase(VatRate::Reduced));
        const Box standard = baseBox(fields_.base2).named("Základ 2").onEnter(fillBase(VatRate::Standard));
        // Only Enter and Tab follow the kind's jump: skocit 2 leads to the reduced base and 3 to
        // the standard one. Leaving in another way keeps the user's own target.
        const Box kindBox = list(fields_.kind, [this] { return choices(); }).chars(24).onLeave([=, this](Key key) {
            const Dandok* chosen = chosenKind();
            if (chosen && (key == Key::Enter || key == Key::Tab) && (chosen->skocit == 2 || chosen->skocit == 3))
                (chosen->skocit == 2 ? reduced : standard).focus();
        });
        const Box restBox = baseBox(fields_.rest).tabStop(false).onEnter([this] { apply(&VatCalculator::fillRest); });

        form.derive([this] { nastav(); });
        form.row("Druh:", kindBox, reverseChargeBox());
        form.table([&] {
            form.row(rateButton("Osv.", VatRate::None), exempt);
            form.row(rateButton(percentText(books_.station.cfsd1), VatRate::Reduced).key(Qt::ALT | Qt::Key_1), reduced,
                     "Daň:", vatBox(fields_.vat1).named("Daň 1").onEnter(fillVat(VatRate::Reduced)));
            form.row(rateButton(percentText(books_.station.cfsd2), VatRate::Standard).key(Qt::ALT | Qt::Key_2),
                     standard, "Daň:", vatBox(fields_.vat2).named("Daň 2").onEnter(fillVat(VatRate::Standard)));
        });
        // Out of the tab order, as the rest is filled in when the block is left; Alt+Z still reaches it.
        form.section([&] { form.row(caption("Záloha, dorovnání:").accessKey(Qt::Key_Z), restBox, "Kč"); });
    }

    void balance() { apply(&VatCalculator::balance); }

private:
    QString& kind() const { return fields_.kind; }
    // Whatever is not "N" counts as a sale, an empty answer included.
    QString direction() const { return host_.direction() == "N" ? "N" : "P"; }

    // The pointer leads into kinds_, which does not change after construction, and is null for a
    // kind that is not listed.
    const Dandok* chosenKind() const
    {
        const auto found = std::ranges::find(kinds_, kind(), &Dandok::drudd);
        return found == kinds_.end() ? nullptr : &*found;
    }

    Choices choices() const
    {
        const QString wanted = direction();
        Choices choices;
        for (const Dandok& each : kinds_)
            if (each.smedd == wanted)
                choices.push_back(kindChoice(each));
        return choices;
    }

    /// Keeps the kind in step with the direction.
    void nastav()
    {
        const Dandok* chosen = chosenKind();
        // A disabled control leaves the kind alone, so merely showing a document does not replace
        // a kind that no longer fits.
        if (!host_.enabled() || (chosen && chosen->smedd == direction()))
            return;
        const auto first = std::ranges::find(kinds_, direction(), &Dandok::smedd);
        const QString& main = direction() == "N" ? company_.def_ddn : company_.def_ddp;
        // The company's main kind for the direction comes first, then the first listed kind of
        // that direction. With neither, the kind becomes empty.
        kind() = !main.isEmpty() || first == kinds_.end() ? main : first->drudd;
    }

    bool keepsRecords() const { return host_.reverseCharge && chosenKind() && chosenKind()->pdp_ano; }

    template <class... Arguments>
    void apply(void (VatCalculator::*rule)(VatSplit&, Arguments...) const, Arguments... arguments)
    {
        // Built anew for each rule, since the host's total and the kind may have changed since the
        // last one.
        VatCalculator calculator = VatCalculator::of(books_, host_.total(), kind());
        calculator.reverseChargeSale = keepsRecords() && direction() == "P";
        VatSplit split = fields_;
        (calculator.*rule)(split, arguments...);
        // Writes through the view into the host's row, after the rule has finished with its copy.
        fields_ = split;
    }

    Hook fillBase(VatRate rate)
    {
        return [this, rate] { apply(&VatCalculator::fillBase, rate); };
    }

    Hook fillVat(VatRate rate)
    {
        return [this, rate] { apply(&VatCalculator::fillVat, rate); };
    }

    /// Out of the tab order, as the bases are typed; the rates have no letter to take, so they take their numbers.
    Button rateButton(const QString& text, VatRate rate)
    {
        return button(text, [this, rate] { apply(&VatCalculator::putAll, rate); }).tabStop(false);
    }

    Box reverseChargeBox()
    {
        // The tick is computed from the records and cannot be set by itself: clicking the box
        // opens their dialog, whatever value it would have got.
        const auto hasRecords = [this] { return Value(host_.reverseCharge && !host_.reverseCharge->empty()); };
        const auto editRecords = [this](const Value&) {
            const VatSplit split = fields_;
            // The records are to cover the bases without VAT: 0, 1000 and 500 give 1500. The
            // pointer is not null here, as keepsRecords() hides the box without it.
            fmpdp1(books_, *host_.reverseCharge, split.base0 + split.base1 + split.base2);
        };
        return check(Binding(Field::of<bool>({}), hasRecords, editRecords), "PDP")
            .tip("Režim přenesené daňové povinnosti (doplnění záznamní povinnosti)")
            .visibleIf([this] { return keepsRecords(); });
    }

    Books& books_;
    VatFields fields_;
    VatHost host_;
    Dod company_;
    std::vector<Dandok> kinds_;
};

} // namespace

Part fmdane(Books& books, VatFields fields, VatHost host)
{
    // Copied before the host is moved into the control, as its members have no dependable value
    // afterwards.
    const Predicate enabled = host.enabled;
    const auto control = std::make_shared<VatControl>(books, fields, std::move(host));
    return block([control](Form& form) { control->describe(form); }).enabledIf(enabled).onLeave([control] {
        control->balance();
    });
}

// The view refers to `split`, which must therefore outlive the form.
Part fmdane(Books& books, VatSplit& split, VatHost host)
{
    return fmdane(books, split.view(), std::move(host));
}

} // namespace obrix::posting

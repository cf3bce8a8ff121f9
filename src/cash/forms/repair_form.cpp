#include "cash/forms/repair_form.h"

#include "cash/rules/document_repair.h"
#include "cash/rules/split_document.h"
#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/partners.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/currency_units.h"

namespace obrix::cash {

using namespace ui;

namespace {

/// `oprav_po`: edits a copy of the document.
class RepairForm {
public:
    RepairForm(Books& books, const Pokl& desk, const Pokladna& document)
        : books_(books), desk_(desk), stored_(document), row_(document)
    {
        if (row_.zrupo)
            row_.zbypo = row_.zbypom = 0;
    }

    /// True when the repair was stored.
    bool run()
    {
        Form form(books_, "POKLADNA - Oprava dokladu");
        form.bind(row_);
        form.row("Pokladna:", shown(row_.oznpo), shown([this] { return desk_.nazpo; }).like(Pokl::Nazpo),
                 "Řádek:", shown(row_.cvupo).chars(6));
        form.row("Dne:", date(row_.datpo), "Stav:", shown(row_.caspoz), "Kč");
        form.row("Typ dokladu:", typeList());
        amountRows(form);
        form.group("Daňový doklad:", [&] { form.row(vat_); });
        form.row("Partner:", partner_, text(row_.nazpo));
        form.row("Číslo (Var.s.):", number(row_.cispo));
        form.row("Popis:", text(row_.naz2po));
        form.row("K zaúčtování v Kč:", number(row_.zbypo).onLeave([this] { copyCrowns(); }), "Kč");
        form.group("Pro valutovou pokladnu:", [&] { currencyRows(form); }).enabledIf(desk_.cizmpo);

        const auto store = [this] {
            // The cursor waits in the rate that the store refuses.
            if (row_.cizmpo && row_.kurspo < 0)
                rate_.focus();
            // Crowns worked out anew, under units that the store reads again; those kept as stored need none.
            const std::optional<int> shownUnits =
                row_.cizmpo && !isAsStored() ? std::optional<int>(units()) : std::nullopt;
            try {
                repairDocument(books_, stored_, row_, posting::zamkni_hkf(books_, "P"), shownUnits);
            } catch (const Refusal& refusal) {
                // Units changed meanwhile: the form shows the crowns under those of the list now.
                if (refusal.text() == posting::currencyUnitsChanged) {
                    const Decimal whole = row_.caspopm - row_.caspovm;
                    // A remainder worked out under the old units follows the amounts.
                    const bool remainderWorkedOut =
                        !row_.zbypom.isZero() && (row_.zbypo == inCrowns(row_.zbypom) ||
                                                  (row_.zbypom == whole && row_.zbypo == row_.caspop - row_.caspov));
                    units_.clear();
                    convertAmounts();
                    if (remainderWorkedOut)
                        row_.zbypo = row_.zbypom == whole ? row_.caspop - row_.caspov : inCrowns(row_.zbypom);
                }
                throw;
            }
        };
        form.buttons(okButton("uložit", store).tip("Uložit doklad do pokladní knihy"),
                     cancelButton().tip("Návrat bez uložení"));
        return form.run();
    }

private:
    /// With two number series a document keeps its direction.
    bool takesReceipt() const { return desk_.cispo || !stored_.caspop.isZero(); }
    bool takesExpense() const { return desk_.cispo || stored_.caspop.isZero(); }

    Box typeList()
    {
        // A firm that is no VAT payer, or a document in currency, cannot become a tax document.
        const bool taxable = books_.dod.row().ddph && !row_.cizmpo;
        Choices vybertyp{"Faktura-úhrada", taxable ? "Daňový doklad" : "──────────", "Univerz. doklad"};
        vybertyp[1].enabledIf = [taxable] { return taxable; };
        return list(xtyppo_, vybertyp).enabledIf(!row_.hlav).onChange([this] {
            row_.typpo = QChar("FDU"[xtyppo_ - 1]);
        });
    }

    void amountRows(Form& form)
    {
        const auto receiptLeft = [this](Key key) {
            if (!row_.caspop.isZero()) {
                row_.caspov = 0;
                if (key == Key::Enter)
                    row_.typpo == "D" ? vat_.focus() : partner_.focus();
            }
            copyCrowns();
        };
        const auto expenseLeft = [this] {
            if (!row_.caspov.isZero())
                row_.caspop = 0;
            copyCrowns();
        };
        form.row("Příjem v Kč:", number(row_.caspop).enabledIf(takesReceipt() && !desk_.cizmpo).onLeave(receiptLeft),
                 "Kč");
        form.row("Výdej v Kč:", number(row_.caspov).enabledIf(takesExpense() && !desk_.cizmpo).onLeave(expenseLeft),
                 "Kč");
    }

    void currencyRows(Form& form)
    {
        const auto convert = [this] { convertAmounts(); };
        // The whole amount in the currency still to post is the whole one in crowns, however the rate rounds; a
        // remainder left as stored, of a document as stored, keeps the crowns that its journal lines leave open.
        const auto convertRemainder = [this] {
            if (!row_.zbypo.isZero())
                return;
            const Decimal whole = row_.caspopm - row_.caspovm;
            if (!stored_.zbypo.isZero() && row_.zbypom == stored_.zbypom && isAsStored())
                row_.zbypo = stored_.zbypo;
            else
                row_.zbypo =
                    !whole.isZero() && row_.zbypom == whole ? row_.caspop - row_.caspov : inCrowns(row_.zbypom);
        };
        // The desk decides whether its documents are in a currency.
        form.row("V cizí měně:", check(row_.cizmpo).enabledIf(false), text(row_.menapo).upper(),
                 "Kurs:", rate_.onLeave(convert));
        // As in crowns, a document is a receipt or an expense: an amount typed on one side clears the other.
        const auto receiptLeft = [this] {
            if (!row_.caspopm.isZero())
                row_.caspovm = 0;
            convertAmounts();
        };
        const auto expenseLeft = [this] {
            if (!row_.caspovm.isZero())
                row_.caspopm = 0;
            convertAmounts();
        };
        form.row("Příjem v cizí měně:", number(row_.caspopm).enabledIf(takesReceipt()).onLeave(receiptLeft));
        form.row("Výdej v cizí měně:", number(row_.caspovm).enabledIf(takesExpense()).onLeave(expenseLeft));
        form.row("K zaúčtování:", number(row_.zbypom).onLeave(convertRemainder));
    }

    Box partnerBox()
    {
        const auto takeName = [this](const Afm& partner) { row_.nazpo = partner.fna1; };
        return masterdata::partnerBox(books_, row_.cfmpo, takeName).onLeave([=, this] {
            if (const auto partner = masterdata::findPartner(books_, row_.cfmpo); partner && row_.cfmpo != 0)
                takeName(*partner);
        });
    }

    void convertAmounts()
    {
        // A revaluation is in crowns alone, which passing through these boxes must not wipe out.
        const auto hasAmount = [](const Pokladna& row) { return row.caspopm != 0 || row.caspovm != 0; };
        if (row_.cizmpo && (hasAmount(row_) || hasAmount(stored_))) {
            row_.caspop = isAsStored() ? stored_.caspop : inCrowns(row_.caspopm);
            row_.caspov = isAsStored() ? stored_.caspov : inCrowns(row_.caspovm);
        }
    }

    void copyCrowns()
    {
        if (!row_.cizmpo)
            std::tie(row_.caspopm, row_.caspovm, row_.zbypom) = std::tie(row_.caspop, row_.caspov, row_.zbypo);
    }

    /// A document entered at a rate of the currency list took its crowns from the whole rate, of which it keeps three
    /// decimals: while its rate and amounts stay as stored, so do its crowns.
    bool isAsStored() const
    {
        return row_.kurspo == stored_.kurspo && row_.menapo == stored_.menapo && row_.caspopm == stored_.caspopm &&
               row_.caspovm == stored_.caspovm;
    }

    /// The units of the currency that the list quoted when the form first converted with it.
    int units()
    {
        const QString code = row_.menapo.trimmed();
        return units_.try_emplace(code, posting::unitsShownFor(books_, code)).first->second;
    }

    Decimal inCrowns(const Decimal& amount)
    {
        return posting::convertedUnder(row_.menapo, amount, row_.kurspo, units());
    }

    Books& books_;
    const Pokl desk_;
    const Pokladna stored_;
    Pokladna row_;
    std::map<QString, int> units_;
    /// The type's place in its list.
    int xtyppo_ = row_.typpo == "F" ? 1 : row_.typpo == "D" ? 2 : 3;
    Box partner_ = partnerBox();
    const Box rate_ = number(row_.kurspo);
    Part vat_ = posting::fmdane(books_, row_.vat(),
                                {.total = [this] { return row_.caspop.isZero() ? row_.caspov : row_.caspop; },
                                 .direction = [this] { return row_.caspop.isZero() ? "N" : "P"; },
                                 .enabled = [this] { return row_.typpo == "D"; }});
};

} // namespace

void oprav(Books& books, const Pokladna& document)
{
    const auto desk = books.pokl.find(Pokl::Drupo == document.oznpo);
    if (!desk)
        throw Refusal("Pokladna není zařazena v číselníku", Refusal::Style::Stop);
    if (!RepairForm(books, *desk, document).run())
        recountHeader(books, document);
}

} // namespace obrix::cash

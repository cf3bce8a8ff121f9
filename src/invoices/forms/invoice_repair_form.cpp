/*
 * Lets the user rewrite a stored invoice in a form that works on a copy. `repairInvoice` takes the
 * lock and opens the form under it; the boxes edit `row_`, and `storeRepair` receives both
 * `stored_` and `row_` when the user confirms. Leaving a box can fill others: the type sets the
 * currency and the advance flag, the partner sets the name and, when picked, the bank account. The
 * side of the invoice comes from the stored row and stays fixed throughout.
 */
#include "invoices/forms/invoice_repair_form.h"

#include "framework/ui/forms.h"
#include "invoices/forms/type_list.h"
#include "invoices/rules/invoice_repair.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/partners.h"
#include "posting/forms/locked_repair.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/book.h"

namespace obrix::invoices {

using namespace ui;

namespace {

/// `oprav_fa`: edits a copy of the invoice.
class RepairForm {
public:
    RepairForm(Books& books, const Faktury& stored)
        : books_(books), stored_(stored), row_(repairCopyOf(stored)),
          isReceived_(posting::bookOfSide(stored.smefa) == posting::Book::Suppliers)
    {}

    /// True when the repair was stored.
    bool run()
    {
        form_.bind(row_);
        form_.beside([&] {
            form_.group({}, [&] { leftRows(); });
            form_.group({}, [&] { rightRows(); });
        });
        // The condition is read from `row_`, so taking a type of advance invoices hides the VAT
        // part and another type brings it back.
        form_.group("Daňový doklad:", [&] { vatRows(); }).visibleIf([this] { return !row_.zalohova; });
        const auto store = [this] {
            // The cursor waits in the rate that the store refuses.
            if (isForeign() && row_.kursfa < 0)
                rate_.focus();
            storeRepair(books_, stored_, row_, [this](const QString& text) { ui::notice(books_, text); });
        };
        form_.buttons(okButton("uložit", store), cancelButton());
        const bool saved = form_.run();
        // Reached after a store and after a cancel alike, which is why the result is held in
        // `saved` first.
        books_.zq.clearWait();
        return saved;
    }

private:
    // Reads the invoice's own flag, not the type's, so the check box "V cizí měně" also governs
    // the currency boxes.
    bool isForeign() const { return row_.cizmfa; }

    void leftRows()
    {
        form_.row("Období:", period(row_.obdfa, PeriodBounds(Period(190001), Period(999912))));
        form_.row(
            "Druh:", text(row_.drufa).mask("!!").onLeave([this] { leaveType(); }).onDoubleClick([this] { pickType(); }),
            shown([this] { return typeName(); }).chars(20));
        // Zero means no centre and passes; any other number must exist.
        const Box centre = masterdata::centreBox(books_, row_.strfa).enabledIf(books_.station.cfstr).onLeave([this] {
            if (row_.strfa != 0 && !masterdata::findCentre(books_, row_.strfa))
                throw Refusal("Neexistující středisko.", Refusal::Style::Passing);
        });
        form_.row("Středisko:", centre, shown([this] { return masterdata::centreName(books_, row_.strfa); }).chars(20));
        form_.row("Variabilní symbol:", number(row_.cisfa));
        form_.row("Částka v Kč:", number(row_.casfa, 14, 2));
        form_.row("Částka v cizí měně:", number(row_.casmfa, 14, 2).enabledIf([this] { return isForeign(); }),
                  text(row_.menafa).upper().named("Měna").enabledIf([this] { return isForeign(); }));
        form_.row("Kurs:", rate_.enabledIf([this] { return isForeign(); }));
        // Only an empty due date is filled: with 20 January typed here it becomes 3 February. A
        // due date already present is kept.
        form_.row(isReceived_ ? "Příjatá:" : "Odesl.:", date(row_.prifa).onLeave([this] {
            if (!row_.datfa.isValid() && row_.prifa.isValid())
                row_.datfa = row_.prifa.addDays(14);
        }));
        form_.row("Splatná:", date(row_.datfa));
        form_.row(isReceived_ ? "Dodavatel:" : "Odběratel:", partnerBox(), text(row_.ad1fa));
        form_.row("Text:", text(row_.ad2fa));
        form_.row("Účet:", text(row_.uctfa).upper(), "Spec.s.:", number(row_.spefa));
        form_.row("",
                  check(row_.plcfa, "Placená").tabStop().onKey(Qt::Key_Return, [this] { row_.plcfa = !row_.plcfa; }));
    }

    void rightRows()
    {
        // Zero gets no exception here, unlike the centre: it is looked up as any other number.
        const Box account = masterdata::accountBox(books_, row_.anufa).zeroFilled().onLeave([this] {
            if (!masterdata::findAccount(books_, row_.anufa))
                throw Refusal("Neexistující účet.", Refusal::Style::Passing);
        });
        form_.row("Účet faktury:", account);
        form_.row("V cizí měně:", check(row_.cizmfa).tabStop());
        form_.row("Sb. číslo:", shown(row_.sbofa));
        form_.row("K úhradě:", number(row_.zbyfa, 14, 2), "Kč");
        form_.row(
            "K úhradě:", number(row_.zbyfam, 14, 2).named("K úhradě v měně").enabledIf([this] { return isForeign(); }),
            label([this] { return row_.menafa; }));
        form_.row("DUZP:", date(row_.duzpfa));
        form_.row("IČ:", icoBox());
        // This condition is a plain value settled when the row is built, unlike the functions used
        // for the currency boxes. It can be so because neither the side nor the setting is edited
        // in this form.
        form_.row("Variabilní symbol 2:",
                  text(row_.vars2).mask("!!!!!!!!!!").enabledIf(!isReceived_ && books_.dod.row().of_vs2));
    }

    void vatRows()
    {
        // The total and the direction are given as functions, so the control reads the row as it
        // is when it asks. An advance invoice gives an empty total instead of `casfa`.
        form_.row(posting::fmdane(books_, row_.vat(),
                                  {.total = [this] { return row_.zalohova ? Decimal() : row_.casfa; },
                                   .direction = [this] { return QString(isReceived_ ? "N" : "P"); },
                                   .enabled = [this] { return books_.station.cfdph; }}));
    }

    /// A partner's number; the box stands for the partner typed, or for the one whose company number it is.
    Box partnerBox()
    {
        return masterdata::partnerBox(books_, row_.cfmfa, [this](const Afm& partner) { takePartner(partner, true); })
            .onLeave([this] { checkPartner(); });
    }

    /// The company number of the invoice. A partner picked here brings its company number with the rest, so that the
    /// box never holds a partner's number.
    Box icoBox()
    {
        return number(row_.icofa, 8)
            .mask("99999999")
            .chars(8)
            .onDoubleClick([this] {
                // `takePartner` does not touch the company number, so it is set here separately.
                if (const auto picked = masterdata::hledafm(books_)) {
                    takePartner(*picked, true);
                    row_.icofa = picked->fico;
                }
            })
            .onLeave([this] {
                // Brings the number into eight digits: -5 becomes 0 and 123456789 becomes
                // 99999999.
                row_.icofa = std::clamp<qint64>(row_.icofa, 0, 99'999'999);
                checkPartner();
            });
    }

    void checkPartner()
    {
        // An invoice may have no partner; zero is left alone and the name typed by hand stays.
        if (row_.cfmfa == 0)
            return;
        // The typed number is tried as a partner's number first and only then as a company number.
        // If partners 40 and 75 share the company number typed, the first by `fcis`, 40, is taken
        // and replaces the typed number in `cfmfa`.
        auto known = masterdata::findPartner(books_, row_.cfmfa);
        if (!known)
            known = masterdata::partnersNumbered(books_, row_.cfmfa).orderBy(Afm::Fcis).first();
        if (!known)
            throw Refusal("Dvakrát klikněte pro výběr !", Refusal::Style::Passing);
        // Passing false keeps the bank account on the invoice, so merely leaving the box does not
        // overwrite a corrected one.
        takePartner(*known, false);
    }

    // The number and the name, cut to 20 characters, are rewritten on every call; the account and
    // the specific symbol only when the partner was picked from the list.
    void takePartner(const Afm& partner, bool picked)
    {
        row_.cfmfa = partner.fcis;
        row_.ad1fa = partner.fna1.left(20);
        if (picked) {
            row_.uctfa = partner.fuct;
            row_.spefa = partner.fspe;
        }
    }

    // A type of the other side counts as unknown, so `leaveType` opens the list for it. `typeName`
    // makes no such distinction and names any type found.
    std::optional<Drufakt> typeOfSide() const
    {
        const auto type = books_.drufakt.find(Drufakt::Drufa == row_.drufa);
        return type && posting::bookOfSide(type->smefa) == posting::bookOfSide(stored_.smefa) ? type : std::nullopt;
    }

    QString typeName() const
    {
        const auto type = books_.drufakt.find(Drufakt::Drufa == row_.drufa);
        return type ? type->nazfa : QString();
    }

    void leaveType()
    {
        if (const auto type = typeOfSide())
            takeType(*type);
        else
            pickType();
    }

    void pickType()
    {
        // Giving up the list leaves the typed code and the fields that depend on it unchanged.
        if (const auto type = hleddf(books_, stored_.smefa)) {
            row_.drufa = type->drufa;
            takeType(*type);
        }
    }

    // Runs also when the type box is left without a change, so the currency flag returns to that
    // of the type. A foreign type without a currency of its own keeps the invoice's.
    void takeType(const Drufakt& type)
    {
        row_.cizmfa = type.cizmfa;
        row_.zalohova = type.zalohova;
        if (type.cizmfa && !type.menafa.isEmpty())
            row_.menafa = type.menafa;
        // An invoice in crowns keeps no trace of a currency: EUR, rate 25.1 and amount 100 become
        // an empty code and two zeros.
        if (!type.cizmfa) {
            row_.menafa.clear();
            row_.kursfa = row_.casmfa = 0;
        }
        // The type's account only fills a gap; an account already on the invoice wins.
        if (type.zalohova && row_.anufa == 0)
            row_.anufa = type.uctfa;
    }

    Books& books_;
    const Faktury stored_;
    Faktury row_;
    const bool isReceived_;
    // Kept as a member so that `run` can move the focus to it. It edits `row_.kursfa`, so it must
    // be declared after `row_`.
    const Box rate_ = number(row_.kursfa, 8, 3);
    Form form_{books_, "Oprava faktury"};
};

/// True when the repair was stored.
bool oprav_fa(Books& books, const Faktury& stored)
{
    return RepairForm(books, stored).run();
}

} // namespace

void repairInvoice(Books& books, const Faktury& invoice)
{
    // The form edits the row that `repairUnderLock` hands over, not the caller's `invoice`.
    posting::repairUnderLock<Faktury>(books, books.faktury, invoice,
                                      [&books](const Faktury& stored) { return oprav_fa(books, stored); });
}

} // namespace obrix::invoices

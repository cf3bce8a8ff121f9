/*
 * Builds the boxes for codes from three layers: plain boxes with format and picker, the check
 * functions, and boxes that run those checks when they are left. Values travel through a Binding:
 * a hook reads the value, lets a picker or check change it by reference, and writes it back. The
 * check functions take plain references, so that grid columns can use them without a box. The
 * account, if given, decides whether a centre or job is cleared, accepted or sent to the picker.
 */
#include "masterdata/forms/boxes.h"

#include "framework/ui/messages.h"
#include "masterdata/forms/partner_forms.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/jobs.h"
#include "masterdata/rules/partners.h"

#include <utility>

namespace obrix::masterdata {

using namespace ui;

namespace {

/// A hook that lets `change` work on a bound value as a T.
template <class T, class Change>
auto changing(const Binding& binding, Change change)
{
    // The change works on a copy that is written back only at the end: if it throws, the bound
    // value keeps what it had.
    return [binding, change] {
        T value = binding.get().template to<T>();
        change(value);
        binding.set(value);
    };
}

// Zero counts as synthetic too, so leaving an empty account box opens the picker.
bool isSynthetic(int typed)
{
    return typed < 1000;
}

// With a cfksu of 1000, a typed 221 becomes 221000, while a typed 221100 is returned unchanged.
int wholeAccount(const Books& books, int typed)
{
    return isSynthetic(typed) ? typed * books.station.cfksu : typed;
}

int accountOf(const AccountSource& account)
{
    return account ? account() : 0;
}

} // namespace

Box accountBox(Books& books, Binding account)
{
    return number(account, accountDigits(books.station))
        .zeroFilled()
        .onDoubleClick(changing<int>(account, [&books](int& code) { pickAccount(books, code); }));
}

Box centreBox(Books& books, Binding centre)
{
    return number(centre, 3).onDoubleClick(changing<int>(centre, [&books](int& code) { pickCentre(books, code); }));
}

Box jobBox(Books& books, Binding job)
{
    return text(job, 10).upper().onDoubleClick(
        changing<QString>(job, [&books](QString& code) { pickJob(books, code); }));
}

Box partnerBox(Books& books, Binding partner, std::function<void(const Afm&)> chosen)
{
    return number(partner, 10).onDoubleClick([&books, partner, chosen] {
        if (const auto picked = hledafm(books)) {
            partner.set(picked->fcis);
            if (chosen)
                chosen(*picked);
        }
    });
}

Box icoBox(Books& books, Binding ico)
{
    return number(ico, 8).onDoubleClick([&books, ico] {
        if (const auto picked = hledafm(books))
            ico.set(picked->fico);
    });
}

Box aucet(Books& books, Binding account)
{
    const Box box = accountBox(books, account);
    // The code was read before this hook sets the binding, so checkAccount still gets the number
    // as typed. Given the whole number instead, it would no longer see a synthetic account and
    // might not open the picker.
    return box.onLeave(changing<int>(account, [&books, &control = box.box()](int& code) {
        // The box shows the whole number while the picker is open.
        control.binding.set(wholeAccount(books, code));
        control.refresh();
        checkAccount(books, code);
    }));
}

Box str(Books& books, Binding centre, AccountSource account, Hook prepocet)
{
    // The account is asked for when the box is left, not when it is built, so a change of account
    // in the same form counts.
    const auto check =
        changing<int>(centre, [&books, account](int& code) { checkCentre(books, code, accountOf(account)); });
    // prepocet is added after the check, and after the picker that centreBox has already put on
    // the double click, so that it works with the final code.
    return centreBox(books, centre)
        .enabledIf(books.station.cfstr)
        .onLeave(check)
        .onLeave(prepocet)
        .onDoubleClick(prepocet);
}

Box zak(Books& books, Binding job, AccountSource account, Hook prepocet)
{
    const auto check =
        changing<QString>(job, [&books, account](QString& code) { checkJob(books, code, accountOf(account)); });
    return jobBox(books, job).enabledIf(books.station.cfzak).onLeave(check).onLeave(prepocet).onDoubleClick(prepocet);
}

Box cfm(Books& books, Binding partner, PartnerHook prepocet)
{
    // Cancelling the picker still runs prepocet, with the partner that the number already in the
    // box stands for, or with none.
    const auto rejstrik = [&books, partner, prepocet] {
        const auto picked = hledafm(books);
        if (picked)
            partner.set(picked->fcis);
        if (prepocet)
            prepocet(picked ? picked : findPartner(books, partner.get().to<qint64>()));
    };
    const auto check = [&books, partner, prepocet] {
        auto typed = partner.get().to<qint64>();
        if (typed == 0)
            return;
        const auto found = checkPartner(books, typed);
        // Written back before prepocet runs, since checkPartner may have replaced the number by
        // that of the partner picked.
        partner.set(typed);
        if (prepocet)
            prepocet(found);
    };
    return number(partner, 10).onDoubleClick(rejstrik).onKey(Qt::CTRL | Qt::Key_Return, rejstrik).onLeave(check);
}

Box knownPartnerBox(Books& books, qint64& partner, std::function<void(const Afm&)> found)
{
    return partnerBox(books, partner, found).onLeave([&books, &partner, found] {
        if (partner == 0)
            return;
        // A partner number takes precedence: the value is tried as a company number only when no
        // partner has it as its own.
        auto known = findPartner(books, partner);
        // Of several partners with this company number, the one with the lowest partner number.
        if (!known)
            known = partnersNumbered(books, partner).orderBy(Afm::Fcis).first();
        if (!known)
            throw Refusal("Dvakrát klikněte pro výběr !", Refusal::Style::Passing);
        partner = known->fcis;
        found(*known);
    });
}

void checkAccount(Books& books, int& account)
{
    // The exchange keeps the typed number for the test below while the account already holds the
    // whole one. A typed 221 thus opens the picker even if its whole number exists; a typed
    // analytic number opens it only if it is not found.
    const int typed = std::exchange(account, wholeAccount(books, account));
    if (isSynthetic(typed) || !findAccount(books, account))
        pickAccount(books, account);
}

void checkCentre(Books& books, int& centre, int account)
{
    // An account that takes no centre clears the code without opening the picker. An account of 0
    // skips this and leaves the decision to acceptsCentre.
    if (account != 0 && !takesCentre(books, account))
        centre = 0;
    else if (!acceptsCentre(books, centre, account))
        pickCentre(books, centre);
}

void checkJob(Books& books, QString& job, int account)
{
    // The trimmed code goes back to the caller, even when it is accepted as it is.
    job = job.trimmed();
    if (account != 0 && !takesJob(books, account))
        job.clear();
    else if (!acceptsJob(books, job, account))
        pickJob(books, job);
}

std::optional<Afm> checkPartner(Books& books, qint64& number)
{
    if (!isPartnerNumber(number))
        return std::nullopt;
    const auto found = partnersNumbered(books, number).orderBy(Afm::Fna1);
    // Cancelling this picker keeps the typed number, which may still be a partner's own number;
    // hence the last lookup.
    if (found.count() > 1) {
        const auto picked = hledafm(books, found);
        number = picked ? picked->fcis : number;
        return picked ? picked : findPartner(books, number);
    }
    // A single match leaves the number as typed; the partner is passed on only by the return
    // value.
    if (const auto only = found.first())
        return only;
    if (!jistota(books, QString("Zavést nového partnera pod číslem %1 do adresáře ?").arg(number), true))
        return std::nullopt;
    // The row is inserted before its form opens, and pafmp edits this same object, so the partner
    // returned carries what was filled in there.
    Afm partner = insertTypedPartner(books, number);
    pafmp(books, partner);
    return partner;
}

} // namespace obrix::masterdata

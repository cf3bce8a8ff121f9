#include "masterdata/forms/pickers.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/letter_tabs.h"
#include "framework/values/text.h"
#include "masterdata/forms/chosen_row.h"
#include "masterdata/forms/partner_forms.h"
#include "masterdata/rules/partners.h"

#include <set>

namespace obrix::masterdata {

using namespace ui;

namespace {

class PartnerPicker {
public:
    PartnerPicker(Books& books, const Query<Afm>& partners, bool whole)
        : books_(books), grid_(partners), tab_(whole ? allLetters : 0), whole_(whole)
    {}

    std::optional<Afm> run()
    {
        grid_.column("Číslo", Afm::Fcis).sortableAscending();
        grid_.column("Název partnera", Afm::Fna1).chars(36).sortableAscending();
        grid_.column("Město / obec", Afm::Fobe).chars(22).sortableAscending();
        grid_.column("IČO", Afm::Fico);
        // What a search or a letter lists keeps the order it was found in.
        grid_.tellsWhyUnsorted([this] { return whole_; });

        form_.row(pismena(tab_).onChange([this] { listTab(); }));
        form_.row(grid_.lines(20));
        form_.row("Hledej / vlož:", text(typed_).onLeave([this] { search(); }),
                  label("(Číslo, název, město,IČO)", TextStyle::Hint));
        form_.buttons(button("oprav", [this] { correct(); }), gap(), choose_, cancelButton());
        // The list is where the user starts, though the letters stand above it.
        grid_.focus();
        if (!form_.run() || !chosen_.row())
            return std::nullopt;
        // Read again: another station may have deleted or changed the partner since the list was shown.
        return findPartner(books_, chosen_.row()->fcis);
    }

private:
    void listTab()
    {
        if (tab_ == allLetters)
            list(books_.afm.all().orderBy(Afm::Fcis), {});
        else
            listByName([letter = letterOfTab(tab_)](const Afm& partner) { return initialOf(partner) == letter; });
    }

    void search()
    {
        if (typed_.isEmpty())
            return;
        tab_ = 0;
        if (typed_.front().isDigit())
            searchNumber(leadingNumber(typed_));
        else
            listByName([this](const Afm& partner) { return mentions(partner, typed_); });
    }

    void searchNumber(qint64 wanted)
    {
        const auto found = partnersNumbered(books_, wanted).orderBy(Afm::Fcis);
        list(found, {});
        choose_.focus();
        // Enter now chooses the first partner found.
        chosen_.forgetLeaving();
        if (found.exists() || !isPartnerNumber(wanted))
            return;
        if (jistota(books_, QString("Vložit partnera číslo %1").arg(wanted, 10), true)) {
            Afm partner = insertPartner(books_, wanted);
            pafmp(books_, partner);
            grid_.goTo(partner.recno);
            chosen_.set(partner);
            form_.confirm();
        }
    }

    /// Lists those who pass now, so that a partner stays listed when his name is corrected.
    void listByName(const std::function<bool(const Afm&)>& passes)
    {
        std::set<RecordNumber> found;
        books_.afm.all().forEach([&](const Afm& partner) {
            if (passes(partner))
                found.insert(partner.recno);
        });
        list(books_.afm.all().orderBy(Afm::Fna1),
             [found](const Afm& partner) { return found.contains(partner.recno); });
    }

    void list(const Query<Afm>& partners, std::function<bool(const Afm&)> passes)
    {
        whole_ = false;
        grid_.unsort();
        grid_.filter(std::move(passes));
        grid_.show(partners);
        grid_.focus();
    }

    void correct()
    {
        if (auto partner = grid_.current())
            pafmp(books_, *partner);
        grid_.focus();
    }

    Books& books_;
    Grid<Afm> grid_;
    int tab_;
    /// Whether the list shows the whole register rather than a search or a letter.
    bool whole_;
    QString typed_;
    Form form_{books_, "Adresář partnerů"};
    ChosenRow<Afm> chosen_{grid_, form_};
    Button choose_ = okButton("vyber", [this] { chosen_.take(); });
};

} // namespace

std::optional<Afm> hledafm(Books& books)
{
    return PartnerPicker(books, books.afm.all().orderBy(Afm::Fcis), true).run();
}

std::optional<Afm> hledafm(Books& books, const Query<Afm>& subset)
{
    return PartnerPicker(books, subset, false).run();
}

} // namespace obrix::masterdata

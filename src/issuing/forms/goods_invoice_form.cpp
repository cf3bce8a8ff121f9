/*
 * Runs the form of a domestic invoice together with the small dialogs it opens: the price list,
 * prepared items, the footer and earlier documents as templates. tifaktw builds GoodsInvoiceForm
 * on the caller's document and returns whether to store it or leave. Before showing anything,
 * run() brings the document into line with the current settings, document types and currency
 * units, then builds the rows. The boxes edit the document directly, and each change that affects
 * amounts is followed by a recompute of the rows. Storing is left to the caller; askToStore only
 * checks the document and asks.
 */
#include "issuing/forms/goods_invoice_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/pick_list.h"
#include "framework/ui/printing.h"
#include "issuing/forms/invoice_mail.h"
#include "issuing/forms/posting_confirmation.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/invoice_mail.h"
#include "issuing/rules/invoice_print.h"
#include "issuing/rules/issue_store.h"
#include "issuing/rules/preparation.h"
#include "issuing/rules/templates.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/partner_forms.h"
#include "posting/rules/currency_units.h"

namespace obrix::issuing {

using namespace ui;

// Shows the price list and gives the entry the cursor stands on when the form is confirmed, or
// nothing when it is left. The form confirms by Enter in a cell, by a double click or by the
// button. The foreign-language form uses the same list.
std::optional<Ccenik> hledcen(Books& books)
{
    // The prices can be mended on the way: what is typed goes into the price list, and the choice takes it.
    Form form(books, "Ceník položek");
    const Grid grid(books.ccenik.all().orderBy(Ccenik::Ccis));
    // Confirms only when the cell is left by Enter; leaving it by another key just moves on, so
    // prices can be corrected without choosing an entry.
    const auto chooseOnEnter = [&form](Ccenik&, Key key) {
        if (key == Key::Enter)
            form.confirm();
    };
    const auto choose = [&form](Ccenik&) { form.confirm(); };
    grid.editable().tellsWhyUnsorted().onChoose([&form] { form.confirm(); });
    // A click on either head puts the largest first, a second one turns the order round.
    grid.column("Číslo", Ccenik::Ccis).readOnly().sortableDescending().onDoubleClick(choose);
    grid.column("Název zboží nebo služby", Ccenik::Cnar)
        .sortableDescending()
        .onLeave(chooseOnEnter)
        .onDoubleClick(choose);
    grid.column("Jm", Ccenik::Cjme).onLeave(chooseOnEnter).onDoubleClick(choose);
    grid.column("Cena/jm", Ccenik::Ccen).onLeave(chooseOnEnter).onDoubleClick(choose);
    // A rate fills its box in the last column: typed on, it would leave for the next row, which Enter would choose.
    grid.column("%", Ccenik::Csaz).movesOnWhenFull(false).onLeave(chooseOnEnter).onDoubleClick(choose);
    form.row(grid);
    form.buttons(okButton(" vyber"), closeButton(" konec"));
    if (!form.run())
        return std::nullopt;
    return grid.current();
}

// Prints or mails the document exactly as it stands in memory, so it also works for an invoice not
// yet stored. The user's layout is preferred when it exists, otherwise the one that
// prepareInvoicePrint names is used.
void tisk_fa(Books& books, const IssuedDocument& document, bool sendMail)
{
    InvoicePrint print = prepareInvoicePrint(books, document);
    const QString layout = layoutExists(books, print.userLayout) ? print.userLayout : print.layout;
    report::Document printed{layout, Dataset::of(std::move(print.rows)), std::move(print.values),
                             std::move(print.tables)};
    if (sendMail)
        send_mail(books, std::move(printed), mailAddressOf(books, document.llcfm), pdfNameOf(document));
    else
        tiskw(books, {std::move(printed)});
}

std::optional<PreparedGroup> vybvstup(Books& books, const std::vector<PreparedGroup>& waiting)
{
    std::vector<Vstup> groups;
    // Vstup rows serve here only as carriers for the grid: the customer goes into zcfm and the
    // proforma into zcis, and both are read back from the chosen row at the end.
    for (const PreparedGroup& group : waiting)
        groups.push_back({.zcfm = group.customer, .zcis = group.proforma});
    if (groups.empty())
        return std::nullopt;
    const auto partner = [&books](const Vstup& group) {
        // A customer who is no longer in the register yields a blank record, so the group is still
        // listed and can be chosen, just without a name.
        return books.afm.find(Afm::Fcis == group.zcfm).value_or(Afm{});
    };
    const Grid grid(groups, {{"Číslo", Vstup::Zcfm}, {"Č.prof.FA", Vstup::Zcis}});
    grid.column("Název odběratele", [partner](const Vstup& group) { return partner(group).fna1; }).like(Afm::Fna1);
    grid.column("Doplněk názvu", [partner](const Vstup& group) { return partner(group).fna2; }).like(Afm::Fna2);
    grid.column("Místo, obec", [partner](const Vstup& group) { return partner(group).fobe; }).like(Afm::Fobe);
    Form form(books, "Výběr odběratele pro fakturaci");
    grid.onChoose([&form] { form.confirm(); });
    form.row(grid);
    form.buttons(ano_ne());
    if (!form.run())
        return std::nullopt;
    const auto chosen = grid.current();
    return chosen ? std::optional(PreparedGroup{chosen->zcfm, chosen->zcis}) : std::nullopt;
}

// Edits the footer in place for both kinds of invoice. The result of the form is not examined, so
// what was typed stays in the document. `line` supplies the field whose properties the three line
// boxes copy: the goods invoice passes one of Dodf, the foreign one passes one of Faktvz.
void fmpata(Books& books, IssuedDocument& document, const Field& line)
{
    Form form(books, "Patička faktury");
    form.row("Patička:", memo(document.pdfap1).lines(4).wide());
    form.row("Řádky:", text(document.llpata1).like(line));
    form.row("", text(document.llpata2).like(line));
    form.row("", text(document.llpata3).like(line));
    form.buttons(okButton());
    form.run();
}

std::optional<Opisy> tifakt_vz(Books& books, qint64 partner)
{
    QString search;
    // The search text is still empty at this point, so the first list is the one templateCopies
    // gives without a search.
    std::vector<Opisy> copies = templateCopies(books, partner, search);
    const Grid grid(copies, {{"DR", Opisy::Dru},
                             {"Var.symb.", Opisy::Cis},
                             {"Dne", Opisy::Dat},
                             {"Částka", Opisy::Ocastka},
                             {"Měna", Opisy::Onapmena},
                             {"Dodavatel / Odběratel", Opisy::Adr1}});
    Form form(books, "Výběr faktury jako vzoru");
    grid.onChoose([&form] { form.confirm(); });
    form.row("Hledat:", text(search, 30).onLeave([&] {
        // The grid shows this very vector, so the new result is assigned into it and the grid is
        // told to reload; a separate list would leave the old rows on screen.
        copies = templateCopies(books, partner, search);
        grid.reload();
    }));
    form.row(grid);
    form.buttons(okButton("Vybrat jako vzor"), cancelButton("konec"));
    if (!form.run())
        return std::nullopt;
    return grid.current();
}

namespace {

// The keyboard's counterpart of a double click in the item grid.
constexpr QKeyCombination doubleClickKey = Qt::CTRL | Qt::Key_Return;

// The form of one invoice, built for a single run. It refers to the caller's document and changes
// it directly, while the settings are copied once at the start. Columns and boxes that other
// methods must focus are kept as members and get their real controls when the rows are built.
class GoodsInvoiceForm {
public:
    GoodsInvoiceForm(Books& books, IssuedDocument& document)
        : books_(books), document_(document), settings_(books.dodf.row())
    {}

    InvoiceAnswer run()
    {
        // Currencies without a name are skipped, and names are trimmed so that stray spaces do not
        // reach the document through the list.
        for (const Meny& currency : books_.meny.rows())
            if (!currency.mena.trimmed().isEmpty())
                currencies_.push_back({currency.mena.trimmed(), currency.mena.trimmed()});
        // The list of final recipients depends on the partner, so it is built here and again
        // wherever the partner may change: on typing one, on taking a template and on taking
        // prepared items.
        recipients_ = finalRecipients(books_, document_);
        // A copy keeps the type of document its kind had when it was stored; the kind may have changed since.
        document_.lltyp = documentTypeOf(books_, document_.lltypp, document_.lltyp);
        // A new document whose type another station has since deleted comes back of a fixed kind, numbered and footed
        // as that kind, for the user to choose again.
        if (!document_.iopisy && !typeKept(books_, document_.lltypp))
            chooseKind(books_, document_, document_.lltypp);
        // Rows worked out before another station changed whether prices include VAT are worked out again: each from
        // its price, but an advance row from the amount typed on it, which is what was paid.
        if (document_.pricesWithVat && *document_.pricesWithVat != settings_.ddphf)
            for (IssuedItem& item : document_.items) {
                if (item.zaloha == "Z")
                    takeAmount(settings_, document_.lbrezim_pdp, item);
                recompute(settings_, document_.lbrezim_pdp, item);
            }
        // Recorded for the next time this document is shown: the comparison above then tells
        // whether its amounts still match the setting.
        document_.pricesWithVat = settings_.ddphf;
        document_.roundedAs = IssuedDocument::Rounding{settings_.dzaokrc, settings_.dzaokrd};
        // Must come before the rows are built and shown, since the amounts in crowns depend on the
        // units.
        takeUnits();
        // A new document whose type another station has since switched to or from its own series is numbered anew.
        if (!document_.iopisy && document_.ownSeries && *document_.ownSeries != numbersOwnSeries(books_, document_))
            takeNumber(books_, document_);

        headRows();
        itemRows();
        form_.page("Hlavní", [&] { partnerRows(); });
        form_.page("Další (důvod)", [&] { furtherRows(); });
        buttonRows();
        form_.run();
        return answer_;
    }

private:
    void headRows()
    {
        // A change of kind may bring a different number and footer, which chooseKind sets in the
        // document; the cursor then goes to the items.
        const Box kind =
            list(document_.lltypp, choicesOf(documentKinds(books_))).named("Druh dokladu").onChange([this] {
                chooseKind(books_, document_, document_.lltypp);
                items_.focus();
            });
        form_.row(kind, " Hlavička: ", memo(document_.pdfa1).lines(2).wide());
        // Asked again as the kind changes, so the number and date of the corrected document open
        // only for a kind that corrects one.
        const auto corrects = [this] { return correctsDocument(document_); };
        form_.row("Číslo:", shown(document_.fakp),
                  "k dokladu číslo:", number(document_.llcis, 10).blankZero().enabledIf(corrects),
                  "ze dne:", date(document_.lldat).enabledIf(corrects));
        const Box language =
            list(document_.pp_jazyk, {{"ČJ", 1}, {"AJ", 2}, {"NJ", 3}}).named("Jazyk").onChange([this] {
                takeLanguageFooter(books_, document_);
            });
        const Box reverseCharge =
            check(document_.lbrezim_pdp, "PDP").tabStop().tip("Režim přenesení daňové povinnosti").onChange([this] {
                // Reverse charge affects the VAT of the whole document, so the rows already
                // entered are worked out again, not just the ones typed later.
                recomputeAll(books_, document_);
            });
        // The supply and sending dates are members rather than boxes made here, because askToStore
        // puts the cursor into whichever of them is at fault.
        form_.row("DUZP:", supply_, "Vystavení:", date(document_.datvy), "Odeslání:", sending_, language,
                  reverseCharge);
        form_.row("Uhradit na účet:",
                  list(document_.llbank_ucet, choicesOf(bankAccounts(books_))).chars(Dod::Duct1.field().width));
    }

    void itemRows()
    {
        items_.editable().appendable();
        const bool d3 = settings_.d3des;
        // Ctrl+Enter does in each cell what a double click does there.
        const auto chooseAnew = [this](IssuedItem& item) {
            // Forgets the typed number first, otherwise leaving the cell for the picker would look
            // it up and open the list a second time. The number itself is cleared as well, so a
            // row keeps no unconfirmed number when the user gives up the list.
            typedNumber_.reset();
            item.zcis = 0;
            choose(item);
        };
        const auto chooseItem = [this](IssuedItem& item) { choose(item); };
        // Turns the advance mark on and off: "Z" becomes empty, and anything else becomes "Z".
        const auto toggleAdvance = [](IssuedItem& item) { item.zaloha = item.zaloha == "Z" ? "" : "Z"; };
        number_ = items_.column("Číslo", IssuedItem::Zcis)
                      .blankZero()
                      .visibleIf(settings_.cis_zb)
                      // Only a number typed takes the item, the same one again too: passing through keeps what the
                      // row was issued at. It is taken as the cursor leaves, not when a key or a button only takes
                      // what was typed: Ctrl+Enter would else ask for an unknown number twice.
                      .onEnter([this](IssuedItem&) { typedNumber_.reset(); })
                      .onType([this](IssuedItem& item) { typedNumber_ = item.zcis; })
                      .onLeave([this](IssuedItem& item) {
                          // Reads the typed number and forgets it in one step. After 15 is typed,
                          // 15 equals the row's 15 and the entry is looked up; on merely passing
                          // through a row with 15 there is no typed number, the comparison fails
                          // and the row keeps its price.
                          if (std::exchange(typedNumber_, std::nullopt) == item.zcis)
                              lookUpNumber(item);
                      })
                      .onDoubleClick(chooseAnew)
                      .onKey(doubleClickKey, chooseAnew);
        name_ = items_.column("Název zboží nebo služby", IssuedItem::Znar)
                    .markIf([](const IssuedItem& item) { return item.zaloha == "Z"; }, marks::cyan)
                    .onDoubleClick(chooseItem)
                    .onKey(doubleClickKey, chooseItem)
                    .onRightClick([this](IssuedItem& item) { offerToPriceList(item); });
        // With three decimals the picture gives up one digit before the point, so both variants
        // keep the same width.
        quantity_ = items_.column("Množství", IssuedItem::Zmno, d3 ? "99999.999" : "999999.99")
                        .blankZero()
                        .onLeave([this](IssuedItem& item) { recompute(settings_, document_.lbrezim_pdp, item); });
        items_.column("Jm", IssuedItem::Zjme);
        items_.column("Cena/jm", IssuedItem::Zcen, "99999999.99").blankZero().onLeave([this](IssuedItem& item) {
            recompute(settings_, document_.lbrezim_pdp, item);
        });
        // Nearly every rate fills the box, so it waits for the Enter that ends the row, as a price or a quantity does.
        rate_ = items_.column("%", IssuedItem::Zsaz)
                    .blankZero()
                    .movesOnWhenFull(false)
                    .onLeave([this](IssuedItem& item, Key key) {
                        // An unknown rate is replaced by the station's `cfsd2` before the row is
                        // recomputed, so the amounts do not rest on a rate that was refused. The
                        // cursor then returns to the cell for the user to confirm or change it;
                        // even Enter does not start the next row in that case.
                        const bool known = isKnownRate(books_.station, item.zsaz);
                        if (!known)
                            item.zsaz = books_.station.cfsd2;
                        recompute(settings_, document_.lbrezim_pdp, item);
                        if (!known)
                            rate_.focus();
                        else if (key == Key::Enter)
                            startNextItem();
                    });
        // An ordinary row's amount follows from its quantity, price and rate, so it is closed to
        // typing. On an advance row the amount is what the user knows, and takeAmount works back
        // from it.
        items_.column("Částka v Kč", IssuedItem::Zcastka, "99999999.99")
            .blankZero()
            .editableIf([](const IssuedItem& item) { return item.zaloha == "Z"; })
            .onLeave([this](IssuedItem& item) { takeAmount(settings_, document_.lbrezim_pdp, item); });
        items_.column("Z", IssuedItem::Zaloha)
            .upper()
            .onDoubleClick(toggleAdvance)
            .onKey(doubleClickKey, toggleAdvance)
            .onLeave([](IssuedItem& item) {
                // Other code tests for exactly "Z", so anything else typed here is wiped rather
                // than kept as a mark without effect.
                if (item.zaloha != "Z")
                    item.zaloha.clear();
            });
        form_.row(items_);
        // Wide enough for the largest total that an unsaved invoice keeps, with its sign and its groups.
        const auto total = [](const Box& box) { return box.like(Fakturyr::Casfa).chars(19); };
        // Both totals are worked out from the document when shown, so there is no stored sum here
        // that could fall behind the rows.
        form_.row("Celkem bez DPH:", total(shown([this] { return shownTotals(document_).base; })),
                  "Celkem včetně DPH:", total(shown([this] { return shownTotals(document_).withVat; })));
    }

    void partnerRows()
    {
        const auto typed = [this] { return document_.llcfm == 0; };
        const Box partner = partner_ =
            masterdata::cfm(books_, document_.llcfm, [this](const std::optional<Afm>& found) {
                // Takes over the partner's data only when the record found is the one whose number
                // the document holds; no record, or another one, leaves the name and address as
                // they are.
                if (!found || found->fcis != document_.llcfm)
                    return;
                takePartner(document_, *found);
                if (!found->fpozn.trimmed().isEmpty())
                    oznam(books_, found->fpozn, "Poznámka");
                recipients_ = finalRecipients(books_, document_);
            });
        form_.row("Odběratel:", partner, button("odběratel", [this, partner] {
                      // Opens the partner's card only for a nonzero number found in the register.
                      // In either case the cursor returns to the partner box.
                      if (auto found = books_.afm.find(Afm::Fcis == document_.llcfm); found && document_.llcfm != 0)
                          masterdata::pafmp(books_, *found);
                      partner.focus();
                  }));
        form_.row("", text(document_.llna1, 70).enabledIf(typed));
        form_.row("", text(document_.llna2, 70).enabledIf(typed));
        form_.row("Ulice:", text(document_.lluli, 30).enabledIf(typed),
                  "PSČ:", number(document_.llpsc, 5).blankZero().enabledIf(typed));
        form_.row("Obec:", text(document_.llobe, 30).enabledIf(typed),
                  "IČO:", number(document_.llico, 8).blankZero().enabledIf(typed));
        form_.row(
            "DIČ:", text(document_.lldic, 14).enabledIf([this, typed] { return typed() && books_.station.cfdph; }),
            "Splatnost:", number(document_.llspl, 3), "dnů");
        form_.row("Záloha (nedaň.):", number(document_.llzal, 12, 2).readOnly());
        // The choices are built from `recipients_` by a function rather than fixed here, so a list
        // renewed for another partner shows up in the box.
        form_.row("Kon. příjemce:", list(document_.llkprijemce, [this] {
                      Choices choices;
                      for (const QString& recipient : recipients_)
                          choices.push_back({recipient, recipient});
                      return choices;
                  }));
        const auto foreign = [this] { return !document_.isCzk(); };
        form_.row("Měna:",
                  list(document_.pp_mena,
                       [this] {
                           // The crown is offered first and does not depend on the currency list,
                           // so it can be chosen even when that list is empty.
                           Choices choices{{"Kč", QString("Kč")}};
                           choices.insert(choices.end(), currencies_.begin(), currencies_.end());
                           return choices;
                       })
                      .onChange([this] { takeCurrency(); }),
                  "Kurs:", currencyRate_.enabledIf(foreign));
    }

    void furtherRows()
    {
        // The payer status is read once while the rows are built, whereas `typed` follows the
        // document as the partner changes.
        const bool payer = books_.station.cfdph;
        const auto typed = [this] { return document_.llcfm == 0; };
        form_.row("Smlouva:", text(document_.llsml, 40).enabledIf(payer));
        form_.row("Objednávka:", text(document_.llobj, 40).enabledIf(payer));
        form_.row("Země:", text(document_.llzeme, 40).enabledIf(payer));
        form_.row("Důvod opravy:", text(document_.llduvod, 40).enabledIf(payer));
        form_.row("Adresa podle rejsříku:", text(document_.llsuli, 30).enabledIf(typed));
        form_.row("", text(document_.llsobe, 30).enabledIf(typed));
    }

    void buttonRows()
    {
        // Kept as a variable because printing and mailing return the cursor to it, ready for the
        // document to be stored next.
        const Button store = button("uložit", [this] { askToStore(); }).tip("Uložit fakturu").key(Qt::Key_F2);
        form_.buttons(
            store,
            button(" tisk",
                   [this, store] {
                       tisk_fa(books_, document_);
                       store.focus();
                   })
                .tip("Vytisknout fakturu"),
            iconButton("envelope", "Odeslat fakturu e-mailem",
                       [this, store] {
                           tisk_fa(books_, document_, true);
                           store.focus();
                       }),
            button("vložit", [this] { items_.insertBefore(); }).tip("Vložit řádek před aktuální").returnsFocus(),
            button("vymazat", [this] { items_.remove(); }).tip("Vymazat aktuální řádek").returnsFocus(),
            button("patička", [this] { fmpata(books_, document_, Dodf::Dpata1.field()); })
                .tip("Zobrazit a opravit patičku faktury")
                .returnsFocus(),
            button("Vzory", [this] { takeTemplateChosen(); }),
            button("auto", [this] { takePreparedItems(); }).visibleIf(hasPreparedItems(books_)),
            cancelButton("konec", [this] { leave(); }).tip("Konec bez uložení"));
        // Offers the current row to the price list from the keyboard, as a right click on its name
        // does. An empty grid has no current row and nothing happens.
        form_.onKey(Qt::CTRL | Qt::Key_U, [this] {
            if (auto item = items_.current()) {
                offerToPriceList(*item);
            }
        });
    }

    // The document's partner is passed along to the choice of templates. After a template is
    // taken, its rows replace what the grid shows, so the grid reloads and starts from the first
    // row; giving up changes nothing but the cursor.
    void takeTemplateChosen()
    {
        if (const auto copy = tifakt_vz(books_, document_.llcfm)) {
            takeTemplate(books_, document_, *copy);
            recipients_ = finalRecipients(books_, document_);
            items_.reload();
            items_.first();
        }
        partner_.focus();
    }

    void takePreparedItems()
    {
        std::vector<PreparedGroup> waiting;
        for (const qint64 each : preparedCustomers(books_))
            waiting.push_back({.customer = each});
        const auto group = vybvstup(books_, waiting);
        if (!group)
            return;
        const qint64 customer = group->customer;
        // The customer's number goes in first and stands even if the register no longer has the
        // partner. The recipients are renewed after it, since they depend on it, and the prepared
        // items come last.
        document_.llcfm = customer;
        if (const auto partner = books_.afm.find(Afm::Fcis == customer)) {
            takePartner(document_, *partner);
            if (!partner->fpozn.trimmed().isEmpty())
                oznam(books_, partner->fpozn, "Poznámka");
        }
        recipients_ = finalRecipients(books_, document_);
        takePrepared(books_, document_, customer);
        items_.reload();
    }

    // Checks first and asks only about a document without a fault. Answering "no" keeps the form
    // open with everything typed, unlike the foreign-language form, where it drops the document.
    void askToStore()
    {
        if (const auto fault = issueFault(books_.station, document_)) {
            if (fault->box == IssueBox::Supply)
                supply_.focus();
            else if (fault->box == IssueBox::Sending)
                sending_.focus();
            else if (fault->box == IssueBox::CurrencyRate)
                currencyRate_.focus();
            else if (fault->box == IssueBox::Rate && items_.goTo(fault->item + 1))
                rate_.focus();
            // Thrown after the cursor has been moved, so the message appears with the box at fault
            // already chosen.
            throw fault->refusal;
        }
        if (!jistota(books_, "Přejete si tento doklad uložit ?", true))
            return;
        answer_ = InvoiceAnswer::Store;
        form_.close();
    }

    void leave()
    {
        // Asks only about a new document with an amount other than zero in some row. Rows without
        // an amount, and a reopened copy, are left without a question. When the user wants to
        // stay, the answer below must not be reached.
        if (!document_.iopisy &&
            std::ranges::any_of(document_.items, [](const IssuedItem& item) { return !item.zcastka.isZero(); }) &&
            !jistota(books_, "Přejete si tento doklad stornovat ?"))
            stay();
        answer_ = InvoiceAnswer::Leave;
    }

    /// A rate confirmed by Enter ends the item: the next one begins on the row below.
    void startNextItem()
    {
        // With three rows, place 1 gives 2 < 3 and moves down, while place 2 gives 3 < 3 and
        // appends a fresh row.
        if (items_.place() + 1 < items_.count())
            items_.next();
        else
            items_.append();
        (settings_.cis_zb ? number_ : name_).focus();
    }

    // Turns a typed number into an item. Zero means no number and changes nothing, a known number
    // fills the row and moves on to the quantity, and an unknown one opens the price list instead
    // of being refused.
    void lookUpNumber(IssuedItem& item)
    {
        if (item.zcis == 0)
            return;
        if (const auto entry = books_.ccenik.find(Ccenik::Ccis == item.zcis)) {
            takePriceListItem(*entry, item, true);
            recompute(settings_, document_.lbrezim_pdp, item);
            quantity_.focus();
        } else {
            choose(item);
        }
    }

    // Fills the row from the picked entry and recomputes it at once, because the price and the
    // rate may both have changed. Giving up the list leaves the row and the cursor alone.
    void choose(IssuedItem& item)
    {
        if (const auto entry = hledcen(books_)) {
            takePriceListItem(*entry, item, false);
            recompute(settings_, document_.lbrezim_pdp, item);
            quantity_.focus();
        }
    }

    void offerToPriceList(const IssuedItem& item)
    {
        if (item.znar.trimmed().isEmpty() || !jistota(books_, "Uložit tuto položku do ceníku ?", true))
            return;
        // Adds a new entry even if one of the same name exists, since nothing is looked up first.
        // The item's own number is not passed on.
        books_.ccenik.append({.cnar = item.znar, .cjme = item.zjme, .csaz = item.zsaz, .ccen = item.zcen});
    }

    // Sets the rate after a change of currency. Crowns get 1, a listed currency gets its rate
    // rounded to three decimals, such as 25.1234 to 25.123, and a currency missing from the list
    // keeps the rate already there. The units are renewed in all three cases.
    void takeCurrency()
    {
        if (document_.isCzk()) {
            document_.pp_kurs = 1;
        } else if (const auto currency = books_.meny.find(Meny::Mena == document_.pp_mena.trimmed())) {
            document_.pp_kurs = currency->kurs.round(3);
        }
        takeUnits();
    }

    /// The crowns are worked out under the units of the currency as the list gives them now, until the form is shown
    /// again.
    void takeUnits() { document_.currencyUnits = posting::unitsShownFor(books_, document_.pp_mena); }

    Books& books_;
    IssuedDocument& document_;
    // One copy for the whole run, so rows entered at the start and at the end are worked out under
    // the same settings.
    const Dodf settings_;
    Form form_{books_, "Zadání a tisk daňového dokladu"};
    Grid<IssuedItem> items_{document_.items};
    // Placeholders until itemRows assigns the grid's real columns. The handlers reach them through
    // `this` when they run, so they find the assigned ones.
    GridColumn<IssuedItem> number_{"", IssuedItem::Zcis}, name_{"", IssuedItem::Znar}, quantity_{"", IssuedItem::Zmno},
        rate_{"", IssuedItem::Zsaz};
    Choices currencies_;
    QStringList recipients_;
    Box partner_ = text(document_.llna1);
    Box supply_ = date(document_.datpl), sending_ = date(document_.datod);
    Box currencyRate_ = number(document_.pp_kurs).like(Fakturyr::Kursfa);
    // Starts as Leave, so a form that closes without passing through askToStore does not store
    // anything.
    InvoiceAnswer answer_ = InvoiceAnswer::Leave;
    /// The number typed into the current row's "Číslo", until the cursor leaves it.
    std::optional<decltype(IssuedItem::zcis)> typedNumber_;
};

} // namespace

// The document keeps the user's changes also when the answer is Leave, so only the answer tells
// whether they are to be stored.
InvoiceAnswer tifaktw(Books& books, IssuedDocument& document)
{
    return GoodsInvoiceForm(books, document).run();
}

} // namespace obrix::issuing

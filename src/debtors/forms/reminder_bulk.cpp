#include "debtors/forms/reminder_bulk.h"

#include "debtors/forms/reminder_print.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/mail_form.h"
#include "masterdata/forms/partner_forms.h"

#include <set>

namespace obrix::debtors {

using namespace ui;

namespace {

const QColor pink(255, 192, 203);

enum class Answer { Nothing, Level1, Level2, Level3, Mail };

/// `eml_up1`: one customer's invoices, of which the overdue ones come ticked. Gives what to do with the ticked ones.
Answer askCustomerReminder(Books& books, const Afm& customer, std::vector<ReminderLine>& lines, bool& ownAddress)
{
    Answer answer = Answer::Nothing;
    const Grid grid(lines);
    reminderColumns(grid, ReminderLine::Vyber);
    const auto choose = [&](Answer chosen) { return [&answer, chosen] { answer = chosen; }; };

    Form form(books, "Odeslání upomínky odběrateli");
    form.row("Odběratel:", shown([&] { return customer.fcis; }),
             shown([&] { return customer.fna1; }).wide().named("Název"));
    form.row("", shown([&] { return customer.fobe; }).named("Obec"),
             "E-mail:", shown([&] { return customer.upom_adr; }).wide());
    form.row(grid.lines(12));
    form.row(check(ownAddress, "Vaši adresu").tabStop(), gap(),
             "Tisknout upomínku:", okButton("1.upomínka", choose(Answer::Level1)),
             okButton("2. upomínka", choose(Answer::Level2)), okButton("3. upomínka", choose(Answer::Level3)));
    form.buttons(okButton("Odeslat E-mail", choose(Answer::Mail)).icon("envelope"), gap(), cancelButton("konec"));
    return form.run() ? answer : Answer::Nothing;
}

std::vector<ReminderLine> ticked(const std::vector<ReminderLine>& lines)
{
    std::vector<ReminderLine> chosen;
    std::ranges::copy_if(lines, std::back_inserter(chosen), &ReminderLine::vyber);
    return chosen;
}

/// The list of customers and what is done from it.
class ReminderList {
public:
    explicit ReminderList(Books& books) : books_(books), lastDue_(books.station.datum) {}

    void run()
    {
        build(false);
        Form form(books_, "Podmínky pro tisk upomínek");
        form.fillScreen();
        // Customers with overdue invoices who have not been reminded today.
        const auto pinkIf = [this](const ReminderCustomer& row) {
            return toBeReminded(row, books_.station.datum) ? pink : QColor();
        };
        const auto tick = grid_.column("Vyber", ReminderCustomer::Vyber)
                              .editable()
                              .background(pinkIf)
                              .tip("Pravým kliknutím myši - hromadně označit / odznačit")
                              .onRightClick([this](ReminderCustomer& row) { tickMenu(row); });
        grid_.column("E-mail", ReminderCustomer::UpomAdr).background([](const ReminderCustomer& row) {
            return row.upom_eml ? marks::cyan : QColor();
        });
        grid_.column("Dat. eml.", ReminderCustomer::UpomDat).background(pinkIf);
        grid_.column("Číslo odb.", ReminderCustomer::Cfmfa, "9999999999").background(pinkIf);
        grid_.column("Název odběratele", ReminderCustomer::Fna1).background(pinkIf);
        grid_.column("Adresa odběratele", ReminderCustomer::Fobe).background(pinkIf);
        grid_.column("Počet", ReminderCustomer::Pocet, "999").background(pinkIf);
        grid_.column("Částka", ReminderCustomer::Zbyfa, "99 999 999.99").background(pinkIf);
        grid_.column("Poč.po spl.", ReminderCustomer::PocSpl, "999").background(pinkIf);
        grid_.column("Částka po spl.", ReminderCustomer::CasSpl, "99 999 999.99").background(pinkIf);
        grid_.onChoose([this] { detail(); });

        form.row("Data splatnosti:", date(firstDue_).named("Počáteční datum"), "-",
                 date(lastDue_).named("Konečné datum"),
                 menuButton("vyber",
                            {{"Vybrat podle data", [this] { build(false); }}, {"Vybrat vše", [this] { build(true); }}}),
                 check(all_, "vše").readOnly().tip("Vybráno vše (bez ohledu na datum)"),
                 check(ownAddress_, "Hlavička").tabStop(), gap());
        form.row(grid_);
        form.buttons(button("Odběratel", [this] { editCustomer(); }).returnsFocus(),
                     button("Faktury,  upomínka", [this] { detail(); }).returnsFocus(),
                     button("Tisk vybraných", [this] { printTicked(); }).returnsFocus(),
                     menuButton("Inventura", {{"Tisk seznamu", [this] { confirmList(); }},
                                              {"Tisk označených", [this] { confirmTicked(); }}}));
        form.onKey(Qt::Key_Escape, [&form] { form.close(); });
        tick.focus();
        form.run();
    }

private:
    DueDates due() const { return all_ ? DueDates() : DueDates(std::pair(firstDue_, lastDue_)); }

    // `vyb_data`
    void build(bool all)
    {
        all_ = all;
        listed_ = due();
        notice(books_, "Moment prosím ...");
        customers_ = reminderCustomers(books_, listed_);
        remindedBefore_.emplace(books_, books_.station.datum);
        grid_.reload();
    }

    void tickMenu(ReminderCustomer& row)
    {
        const int place = grid_.place();
        const auto setAll = [&](bool on, int from) {
            for (int at = std::max(from, 0); at < int(customers_.size()); ++at)
                customers_[at].vyber = on;
            if (place >= from)
                row.vyber = on;
        };
        popup(books_, {{"Označit vše", [&] { setAll(true, 0); }},
                       {"Zrušit označení všech", [&] { setAll(false, 0); }},
                       {"Označit odsud dolů", [&] { setAll(true, place); }}});
    }

    std::optional<Afm> currentCustomer() const
    {
        const auto row = grid_.current();
        return row ? books_.afm.find(Afm::Fcis == row->cfmfa) : std::nullopt;
    }

    void refreshRow(qint64 customer, const std::function<void(ReminderCustomer&)>& change)
    {
        for (ReminderCustomer& row : customers_)
            if (row.cfmfa == customer)
                change(row);
        grid_.reload();
    }

    void editCustomer()
    {
        auto customer = currentCustomer();
        if (!customer)
            return;
        masterdata::pafmp(books_, *customer);
        refreshRow(customer->fcis, [&](ReminderCustomer& row) {
            row.upom_eml = customer->upom_eml;
            row.upom_adr = customer->upom_adr;
        });
    }

    /// The invoices of the list that the station has reminded, and the customers it has dated, are taken as its own.
    void recorded(const std::vector<ReminderLine>& lines, int level, const RecordedReminder& done)
    {
        for (const ReminderLine& line : lines)
            if (line.vyber && std::ranges::none_of(done.skipped, [&](const ReminderLine& skipped) {
                    return sameInvoice(line, skipped);
                }))
                remindedBefore_->levels()[line.recnfa] = level;
        for (const qint64 customer : done.customers)
            refreshRow(customer, [&](ReminderCustomer& row) {
                row.upom_dat = books_.station.datum;
                row.upom_eml = false;
            });
        tellSkipped(done.skipped, true);
    }

    /// Says which invoices another station reminded meanwhile, and shows their customers' date as it is stored now.
    void tellSkipped(const std::vector<ReminderLine>& skipped, bool printed)
    {
        if (skipped.empty())
            return;
        std::set<qint64> customers;
        for (const ReminderLine& line : skipped)
            customers.insert(line.cfmfa);
        for (const qint64 customer : customers)
            if (const auto partner = books_.afm.find(Afm::Fcis == customer))
                refreshRow(customer, [&](ReminderCustomer& row) { row.upom_dat = partner->upom_dat; });
        oznam(books_, skippedReminders(skipped, printed));
    }

    /// Unticks in `lines` the invoices that another station has reminded since the list was built, and says so. False
    /// when that leaves nothing of a reminder that had invoices.
    bool leaveOutRemindedMeanwhile(std::vector<ReminderLine>& lines, int level)
    {
        const auto meanwhile = remindedMeanwhile(books_, lines, level);
        if (meanwhile.empty())
            return true;
        for (ReminderLine& line : lines)
            if (std::ranges::any_of(meanwhile, [&](const ReminderLine& other) { return sameInvoice(line, other); }))
                line.vyber = false;
        tellSkipped(meanwhile, false);
        return std::ranges::any_of(lines, &ReminderLine::vyber);
    }

    void detail()
    {
        const auto customer = currentCustomer();
        if (!customer)
            return;
        std::vector<ReminderLine> lines = invoicesOf(books_, customer->fcis);
        asListed(lines, remindedBefore_->levels(), books_.station.datum);
        switch (askCustomerReminder(books_, *customer, lines, ownAddress_)) {
        case Answer::Nothing:
            return;
        case Answer::Mail:
            return mail(*customer, lines);
        case Answer::Level1:
            return print(*customer, lines, 1);
        case Answer::Level2:
            return print(*customer, lines, 2);
        case Answer::Level3:
            return print(*customer, lines, 3);
        }
    }

    // `tisk_upom`
    void print(const Afm& customer, std::vector<ReminderLine> lines, int level)
    {
        if (!leaveOutRemindedMeanwhile(lines, level))
            return;
        const auto chosen = ticked(lines);
        const bool printed =
            printReminder(books_, chosen, {.level = level, .ownAddress = ownAddress_, .printed = books_.station.datum});
        // A reminder of no invoice, or one that went nowhere, records nothing, and the customer is not taken as
        // reminded.
        if (!printed || chosen.empty() || !jistota(books_, "Zaznamenat upomínku do faktur ?", true))
            return;
        recorded(chosen, level, recordReminder(books_, chosen, level, {customer.fcis}));
    }

    // `email_upom`: a reminder that was not handed over is not recorded, and is always one of the first level.
    void mail(const Afm& customer, std::vector<ReminderLine> lines)
    {
        if (!leaveOutRemindedMeanwhile(lines, 1))
            return;
        const Message message{
            .to = customer.upom_adr.trimmed(), .subject = "Upomínka", .text = reminderMail(books_.udod.row(), lines)};
        const auto chosen = ticked(lines);
        // As with a printed one, a reminder of no invoice records nothing.
        if (!fm_mail(books_, message) || chosen.empty() || !jistota(books_, "Zaznamenat upomínku do faktur ?", true))
            return;
        recorded(chosen, 1, recordReminder(books_, chosen, 1, {customer.fcis}));
    }

    std::vector<qint64> tickedCustomers() const
    {
        std::vector<qint64> chosen;
        for (const ReminderCustomer& row : customers_)
            if (row.vyber)
                chosen.push_back(row.cfmfa);
        return chosen;
    }

    std::vector<ReminderLine> linesOfTicked() const
    {
        std::vector<ReminderLine> lines = invoicesOf(books_, tickedCustomers(), due());
        for (ReminderLine& line : lines)
            line.vyber = true;
        asListed(lines, remindedBefore_->levels(), books_.station.datum);
        return lines;
    }

    void printTicked()
    {
        auto lines = linesOfTicked();
        // Nothing ticked would print a reminder of no invoice, and ask to record it.
        if (lines.empty())
            throw Refusal("Nejsou žádné faktury pro upomínky !");
        if (!leaveOutRemindedMeanwhile(lines, 1))
            return;
        lines = ticked(lines);
        if (!printReminder(books_, lines, {.level = 1, .ownAddress = ownAddress_, .printed = books_.station.datum}) ||
            !jistota(books_, "Zaznamenat upomínky do faktur ?", true))
            return;
        // A ticked customer with no invoice in the reminders is not taken as reminded.
        std::vector<qint64> customers = tickedCustomers();
        std::erase_if(customers, [&](qint64 customer) {
            return std::ranges::none_of(lines, [&](const ReminderLine& line) { return line.cfmfa == customer; });
        });
        recorded(lines, 1, recordReminder(books_, lines, 1, customers));
        for (ReminderCustomer& row : customers_)
            row.vyber = false;
        grid_.reload();
    }

    void confirmList()
    {
        std::map<qint64, Afm> partners;
        for (const ReminderCustomer& row : customers_)
            partners[row.cfmfa] = books_.afm.find(Afm::Fcis == row.cfmfa).value_or(Afm{});
        const auto partner = [partners](const ReminderCustomer& row) -> const Afm& { return partners.at(row.cfmfa); };
        printConfirmation(
            books_, "invpohl1",
            Dataset::of(customers_, {{"fna2", [=](const ReminderCustomer& row) { return partner(row).fna2; }},
                                     {"fuli", [=](const ReminderCustomer& row) { return partner(row).fuli; }},
                                     {"fpsc", [=](const ReminderCustomer& row) { return partner(row).fpsc; }}}),
            ownAddress_, {{"splatnost", listedDueDates()}});
    }

    /// Which invoices the totals of the list hold: a letter must not pass the overdue ones off as all.
    QString listedDueDates() const
    {
        const auto day = [](const QDate& date) { return date.toString("dd.MM.yyyy"); };
        if (!listed_)
            return "ke dni " + day(books_.station.datum);
        return "splatné " + day(listed_->first) + " - " + day(listed_->second);
    }

    void confirmTicked() { printConfirmation(books_, "invpohl2", reminderRows(books_, linesOfTicked()), ownAddress_); }

    Books& books_;
    QDate firstDue_{1990, 1, 1}, lastDue_;
    bool all_ = false, ownAddress_ = true;
    /// The due dates for which the list was built.
    DueDates listed_;
    /// The levels of the invoices that bore a reminder of the working date when the list was built, and of those the
    /// list has reminded since, by their records: any other reminded today, or reminded at another level, was reminded
    /// by another station.
    // Mutable as it settles when first asked for, also by what only reads it.
    mutable std::optional<RemindedOn> remindedBefore_;
    std::vector<ReminderCustomer> customers_;
    const Grid<ReminderCustomer> grid_{customers_};
};

} // namespace

void remindFromList(Books& books)
{
    ReminderList(books).run();
}

} // namespace obrix::debtors

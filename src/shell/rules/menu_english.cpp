/*
 * Builds the English menu bar as one nested value of pads, popups, bars and separators. A bar is
 * tied to its command by the key in its second argument and not by its prompt, so a prompt can be
 * reworded freely while a key must stay exactly as registered, arguments included: t0fakt('D') and
 * t0fakt('O') are two different keys. Nothing is filtered here; offered() only records a condition
 * in the item.
 */
#include "shell/rules/menu.h"

namespace obrix::shell {

// clang-format off
Menu menueng()
{
    // END and DATABASES have no "&" in their prompts, so hotKey() gives them K and C; the other
    // pads mark a letter of their own. A bar without offered() keeps Offered::Always. The
    // modifiers work only on temporaries, which is why they are chained directly onto bar() and
    // popup().
    return {
        popup("END", {
            bar("Change of the &Firm", "nastfmp").offered(Offered::WithCompanyList),
            bar("&Change of the User", "zmenuziv"),
            separator(),
            bar("&End of the Program", "fkkk"),
        }).hotKey('K').hint("Ukončení práce programu"),
        popup("&FIN./INVOICES", {
            bar("&Cash", "t0pokl"),
            bar("&Bank", "t0bank"),
            bar("&Suppliers", "t0fakt('D')"),
            bar("C&ustomers", "t0fakt('O')"),
        }),
        popup("&OUTPUTS", {
            bar("&Ledger", "t0hkniha"),
            bar("&Trial Balances", "t0predv"),
            popup("&Movement on Account", {
                bar("&Movements on Account", "t0pohyb"),
                bar("&Search for the Amount", "t1pohyb"),
            }),
            separator(),
            popup("&Costs and Revenues", {
                bar("&Firm", "t0hosp"),
                bar("&Centers", "t1hosp"),
                bar("&Orders", "t0zak"),
            }),
            bar("&Income Statements", "vysled"),
            bar("&Balances", "rozvah"),
            bar("&Cash Flow", "cflow"),
            separator(),
            bar("&Graphs", "grafy"),
            bar("&Exports to XLS", "exporty"),
        }),
        popup("DATABASES", {
            bar("&Control Accounts", "psuct"),
            bar("&Sub-accounts", "pauct"),
            bar("C&ost Centres", "pstr").offered(Offered::WithCentres),
            bar("&Orders", "pzak").offered(Offered::WithJobs),
            separator(),
            bar("S&tatements", "pvysl"),
            separator(),
            bar("&Information about the Firm", "pdod"),
        }).hotKey('C'),
        popup("&SETUP", {
            bar("&Change of Password", "zhesla"),
            bar("&Users", "pravap"),
            separator(),
            bar("&Save to Floppy Disks", "quloz"),
            bar("&Restore from Floppy Disks", "qobnov"),
            bar("&Reindexing", "reindex"),
            bar("Correction  of  S&tructures", "opravaw"),
            separator(),
            bar("&Enviroment", "prostrw"),
            bar("&Paths to Files", "qinstalw"),
            bar("Pr&inter Setup", "pinstt"),
        }),
    };
}
// clang-format on

} // namespace obrix::shell

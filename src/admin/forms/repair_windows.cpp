/*
 * Puts the findings of the ID repair before the user and asks for its access code. The three show
 * functions choose only the title and the columns and leave the window to browse, which returns
 * when it is closed. They take their rows by value, so nothing done in a window reaches the
 * caller's list.
 */
#include "admin/forms/repair_windows.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::admin {

using namespace ui;

namespace {

// A template because the type of a grid depends on its row. The result of the run is dropped:
// there is only a cancel button, so the user has nothing to decide.
template <class Row>
void browse(Books& books, const QString& title, const Grid<Row>& grid)
{
    Form form(books, title);
    form.row(grid);
    form.buttons(cancelButton());
    form.run();
}

} // namespace

void showRepeated(Books& books, const QString& title, std::vector<Repeated> repeated)
{
    browse(books, title, Grid(repeated, {{"Klíč", &Repeated::value}, {"Počet", &Repeated::count}}));
}

void showUnlinkedLines(Books& books, std::vector<Hlaknif> lines)
{
    // After the period come two groups of five columns, the D fields and then the S fields, each
    // in the order type, kind, period, number and ID, so that both can be compared along one row.
    browse(books, "HLAKNIF",
           Grid(lines, {{"Období", Hlaknif::Obdobi},
                        {"Typ", Hlaknif::Dtyp},
                        {"Druh", Hlaknif::Ddruh},
                        {"Obd.dokl.", Hlaknif::Dobdobi},
                        {"Číslo", Hlaknif::Dintcis},
                        {"DID", Hlaknif::Did},
                        {"S.typ", Hlaknif::Styp},
                        {"S.druh", Hlaknif::Sdruh},
                        {"S.obd.", Hlaknif::Sobdobi},
                        {"S.číslo", Hlaknif::Sintcis},
                        {"SID", Hlaknif::Sid},
                        {"Účet", Hlaknif::Ucet},
                        {"Má dáti", Hlaknif::Md},
                        {"Dal", Hlaknif::Dal}}));
}

void showUnlinkedPairings(Books& books, std::vector<Plafa> pairings)
{
    // The columns run from the payment's fields to the invoice's, with the amount last.
    browse(books, "PLAFA",
           Grid(pairings, {{"Platba", Plafa::Zplatba},
                           {"Obd.platby", Plafa::Zobdpl},
                           {"Pokl./účet", Plafa::Zoznpl},
                           {"Řádek", Plafa::Zcvupl},
                           {"ID platby", Plafa::Zidpl},
                           {"Strana", Plafa::Zsmefa},
                           {"Obd.faktury", Plafa::Zobdfa},
                           {"Druh", Plafa::Zdrufa},
                           {"Sb.č.", Plafa::Zsbofa},
                           {"ID faktury", Plafa::Zidfa},
                           {"Částka", Plafa::Zcaspl}}));
}

QString askAccessCode(Books& books)
{
    QString code;
    Form form(books, "Z.Q. software");
    form.row("Zadejte heslo, které vám sdělí výrobce programu:", password(code));
    form.buttons(okButton(), cancelButton("zrušit"));
    // What was typed before a cancel is dropped. Confirming an empty box gives an empty string as
    // well, so the caller cannot tell the two apart.
    return form.run() ? code : QString();
}

} // namespace obrix::admin

#include "shell/rules/settings_files.h"

#include "framework/formats/variable_set.h"

namespace obrix::shell {
namespace {

using formats::Variable;
using formats::Variables;

const char* const foldersFile = "icesty.cfg";
const char* const printFile = "tisk.cfg";

Variables folders(Station& s)
{
    return {{"ccfcis", s.ccfcis}, {"ccfzal", s.ccfzal}, {"ccfexe", s.ccfexe}};
}

Variables printSettings(Station& s)
{
    return {{"cftko", s.cftko}, {"cftdp", s.cftdp}, {"cftds", s.cftds}, {"cftdd", s.cftdd},
            {"cftdk", s.cftdk}, {"cftpd", s.cftpd}, {"cftvd", s.cftvd}, {"cftpf", s.cftpf},
            {"cft98", s.cft98}, {"cftin", s.cftin}, {"cftcz", s.cftcz}, {"cftcv", s.cftcv}};
}

/// The event switch is a number in the file, 0 for off, as the company record holds it.
Variable eventSwitch(Station& s)
{
    Variable events("ukladat_akce", s.ukladat_akce);
    events.get = [&s] { return Value(Decimal(s.ukladat_akce ? 1 : 0)); };
    events.set = [&s](const Value& value) { s.ukladat_akce = !value.toNumber().isZero(); };
    return events;
}

/// What the login sets afterwards is left out. The event switch is in: it decides whether the login is recorded,
/// before the company record takes it over.
Variables otherSettings(Station& s)
{
    return {{"txjazyk", s.txjazyk},
            eventSwitch(s),
            {"msgcap", s.msgcap},
            {"zq_verze", s.zq_verze},
            {"pocet_kopii", s.pocet_kopii},
            {"zvol_tiskarnu", s.zvol_tiskarnu},
            {"tiskw_tisk", s.tiskw_tisk},
            {"zq_exp_poradi", s.zq_exp_poradi},
            {"nast_eml_chyby", s.nast_eml_chyby},
            {"nast_eml_prg", s.nast_eml_prg}};
}

} // namespace

void restoreFolders(Station& station)
{
    formats::restoreVariables(station.path(foldersFile), folders(station));
}

void saveFolders(Station& station)
{
    formats::saveVariables(station.path(foldersFile), folders(station));
}

void restorePrintSettings(Station& station)
{
    formats::restoreVariables(station.path(printFile), printSettings(station));
}

void savePrintSettings(Station& station)
{
    formats::saveVariables(station.path(printFile), printSettings(station));
}

void restoreOverrides(Station& station)
{
    Variables all = otherSettings(station);
    for (const Variables& group : {folders(station), printSettings(station)})
        all.insert(all.end(), group.begin(), group.end());
    formats::restoreVariables(station.path("obrix.cfg"), all);
}

} // namespace obrix::shell

/*
 * Decides whether a user's stored rights allow a mode of work in an area, a cash desk or a bank
 * account. rightsIn brings the separate flags of an area into one shape, grants applies the same
 * rules to all areas, and pristup and prginit turn a negative answer into a message and an
 * exception.
 */
#include "framework/data/access.h"

#include "framework/data/books.h"
#include "framework/values/text.h"

namespace obrix::inline data {

namespace {

const char* const noRight = "Nemáte právo přístupu";

struct AreaRights {
    bool entry = false;
    bool work = false;
    bool reports = false;
    /// No value in an area that has no such mode.
    std::optional<bool> corrections;
    std::optional<bool> browsing;
};

AreaRights rightsIn(const Rights& r, QChar area)
{
    switch (area.unicode()) {
    case 'P':
        return {r.pr_pv, r.pr_pu, r.pr_pk, r.pr_po};
    case 'B':
        return {r.pr_bv, r.pr_bu, r.pr_bk, r.pr_bo};
    case 'D':
        return {r.pr_dv, r.pr_du, r.pr_dk, r.pr_do, r.pr_dp};
    case 'O':
        return {r.pr_ov, r.pr_ou, r.pr_ok, r.pr_oo, r.pr_op};
    case 'U':
        return {r.pr_uv, r.pr_uu, r.pr_uk, r.pr_uo};
    case 'F':
        return {r.pr_fv, r.pr_fu, r.pr_fk};
    case 'C':
        return {r.pr_cv, r.pr_cu, r.pr_ck};
    default:
        return {};
    }
}

/// Stored lists have no separators, so "P1P2" admits "1P" too.
bool listAdmits(const Rights& rights, const QString& list, const QString& code)
{
    // The padding lets a one-character code match as "1 " even at the end of the list. An empty
    // list restricts nothing.
    return rights.pr_vse || list.trimmed().isEmpty() || padRight(list, 20).toUpper().contains(padRight(code, 2));
}

} // namespace

bool grants(const Rights& rights, QChar area, QChar mode)
{
    const AreaRights has = rightsIn(rights, area);
    // Asked before pr_vse, so that full rights alone do not open the corrections of an area that
    // has such a flag.
    if (mode == 'O' && has.corrections)
        return *has.corrections;
    if (rights.pr_vse || area == ' ')
        return true;

    // Outside 'F' a stronger right includes the weaker ones: entry alone also gives work and
    // reports. In 'F' each needs its own flag.
    const bool nested = area != 'F';
    switch (mode.unicode()) {
    case ' ':
        return has.entry || has.work || has.reports;
    case 'V':
        return has.entry;
    case 'U':
        return has.work || (nested && has.entry);
    case 'K':
        return has.reports || (nested && (has.entry || has.work));
    case 'P':
        return has.browsing && (*has.browsing || has.entry || has.work);
    default:
        return false;
    }
}

bool grantsDesk(const Rights& rights, const QString& code)
{
    return listAdmits(rights, rights.pr_pvs, code);
}

bool grantsBankAccount(const Rights& rights, const QString& code)
{
    return listAdmits(rights, rights.pr_bvs, code);
}

bool pristup(Books& books, QChar area, QChar mode)
{
    const bool granted = grants(books.station.rights, area, mode);
    if (!granted && mode != 'O')
        oznam(books.station, noRight);
    return granted;
}

void prginit(Books& books, QChar area, QChar mode)
{
    if (books.station.commandEntered)
        books.station.commandEntered();
    if (!pristup(books, area, mode))
        throw Refusal(noRight, Refusal::Style::Silent);
}

} // namespace obrix::inline data

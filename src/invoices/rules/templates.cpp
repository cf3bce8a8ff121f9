/*
 * Keeps invoices as named patterns and fills new ones in from them. A pattern is one FaVzory
 * record, and its posting lines are the DoVzory records whose koddo repeats the pattern's kodfa.
 * Adding and overwriting end in the same write step, inside a transaction, so that the record and
 * its lines change together; filling in changes only the invoice in memory.
 */
#include "invoices/rules/templates.h"

#include "framework/values/unique_names.h"
#include "masterdata/rules/centres.h"

namespace obrix::invoices {

using namespace posting;

namespace {

FaVzory write(Books& books, const FaVzory& stored, const QString& name, const QString& side,
              const BufferedInvoice& invoice)
{
    FaVzory pattern = stored;
    copyFields(invoice.row, pattern);
    pattern.nazev = name;
    pattern.smefa = side;
    // Put back after the copy, as the pattern's lines are found by this code.
    pattern.kodfa = stored.kodfa;
    // No account is kept: applyTemplate takes the one that the type has by then.
    pattern.anufa = 0;
    pattern.cplfa = pattern.zbykfa = 0;

    books.do_vzory.where(DoVzory::Koddo == stored.kodfa).remove();
    // With zucfa off, the old lines still go and no new ones come.
    for (const PostingLine& line : pattern.zucfa ? invoice.lines : PrePosting()) {
        auto kept = convertRow<DoVzory>(line);
        kept.koddo = stored.kodfa;
        if (line.ucet != 0 || hasAmount(line))
            books.do_vzory.append(kept);
    }
    return books.fa_vzory.update(stored, pattern);
}

} // namespace

std::vector<FaVzory> templatesOf(Books& books, const QString& side, const std::optional<QString>& type)
{
    // Once a type is given, the side plays no part.
    return books.fa_vzory.where(type ? FaVzory::Drufa == *type : FaVzory::Smefa == side).orderBy(FaVzory::Nazev).rows();
}

void applyTemplate(Books& books, const FaVzory& pattern, BufferedInvoice& invoice)
{
    Fakturyr& row = invoice.row;
    const Fakturyr before = row;
    const Drufakt type = books.drufakt.find(Drufakt::Drufa == pattern.drufa).value_or(Drufakt{.nazfa = "???"});
    copyFields(pattern, row);
    row.kodfa = before.kodfa;
    row.cplfa = before.cplfa;
    row.muc = row.zucfa;
    row.nazdfa = type.nazfa;
    row.anufa = type.uctfa;
    row.stnfa = masterdata::centreName(books, row.strfa);

    invoice.lines.clear();
    for (const DoVzory& line : books.do_vzory.where(DoVzory::Koddo == pattern.kodfa).rows())
        invoice.lines.push_back(convertRow<PostingLine>(line));
    // A pattern may have no lines, and front() needs one.
    if (!invoice.lines.empty())
        invoice.lines.front().zamk = true;
}

FaVzory addTemplate(Books& books, const QString& name, const QString& side, const BufferedInvoice& invoice)
{
    return books.transaction([&] {
        for (const FaVzory& other : books.fa_vzory.rows())
            if (other.nazev.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                throw Refusal("Šablona s tímto názvem již existuje.");
        // The record is appended first, under a new code, so that write has one to update and to
        // hang the lines on.
        return write(books, books.fa_vzory.append({.kodfa = zqsys3()}), name, side, invoice);
    });
}

FaVzory overwriteTemplate(Books& books, const QString& code, const QString& name, const QString& side,
                          const BufferedInvoice& invoice)
{
    return books.transaction([&] {
        const auto stored = books.fa_vzory.find(FaVzory::Kodfa == code);
        if (!stored)
            throw Refusal("Nebyl nalezen vybraný vzor ve FA_VZORY.DBF", Refusal::Style::Stop);
        return write(books, *stored, name, side, invoice);
    });
}

} // namespace obrix::invoices

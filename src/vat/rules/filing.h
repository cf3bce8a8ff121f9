#pragma once

#include "framework/data/books.h"

namespace obrix::vat {

/// One empty element of a filing.
class Sentence {
public:
    explicit Sentence(const QString& name) : text_('<' + name + ' ') {}

    /// Adds an attribute. A whole number is written without decimals, any other with two after a comma; an empty date
    /// gives an empty value.
    Sentence& pridej_tag(const QString& attribute, const Value& value, const char* equals = "=");

    QString text() const { return text_ + "/>"; }

private:
    QString text_;
};

/// `xml_dph`, `xml_pdp`: an XML file for the tax authority's portal.
struct Filing {
    /// "DPHDP3"
    QString form;
    std::vector<Sentence> sentences;
    QString software = "ZOduvaduze", version = "1.0.0";

    /// The file, in code page 1250. Other characters become numeric references.
    QByteArray generuj() const;
};

/// The person who compiled a filing.
struct Compiler {
    /// From the company's settings, or else from the user's name.
    static Compiler of(Books& books);

    QString surname, firstName, telephone;
};

/// The company's VAT number without the country.
QString ownVatNumber(const Dod& company);

/// Refuses, with what to fill in where, a filing for a company that lacks its tax office or its VAT number, or for a
/// period that is neither a month nor a quarter. The portal takes no file without them.
void requireTaxpayerValues(Books& books, int month, int quarter, int year);

/// `VetaP` of the return and of the reverse-charge statement.
Sentence taxpayerSentence(Books& books, const Compiler& compiler);

} // namespace obrix::vat

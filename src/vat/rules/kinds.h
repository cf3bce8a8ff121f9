#pragma once

#include "framework/data/books.h"

namespace obrix::vat {

/// The tax-document kinds as they were when it was made.
class Kinds {
public:
    explicit Kinds(Books& books);

    /// Null for a code that is not in the list.
    const Dandok* find(const QString& code) const;
    QString nameOf(const QString& code) const;

private:
    std::map<QString, Dandok> kinds_;
};

/// Gives a list of kinds from before the EC sales list the field SHLASENI, set for the supplies to other member states.
/// Refuses when that is needed while another station has the list open.
void upgradeKinds(Books& books);

} // namespace obrix::vat

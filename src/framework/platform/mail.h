#pragma once

#include <QStringList>

namespace obrix::platform {

struct Mail {
    /// Several addresses are separated by commas or semicolons.
    QString to;
    QString cc;
    QString subject;
    QString text;
    QStringList attachments;
};

/// Opens the message in the desktop's mail program, from where the user sends it. Throws an Error with the reason when
/// an address is not a plain "name@domain", an attachment is missing or no mail program takes the message.
void handOverMail(const Mail& mail);

} // namespace obrix::platform

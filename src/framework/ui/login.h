#pragma once

#include "framework/ui/context.h"

#include <QString>

namespace obrix::ui {

/// The login, at the start and at a change of user. True when somebody logged in: the station then has his name,
/// number, rights, certificate password and working date. Otherwise the station stays as it was.
bool login(Books& books);

/// Asks for the password of the signing certificate, and keeps it in `uz_cert_psw` when the user confirms.
void zadej_heslo(Context context, const QString& prompt = "Zadejte heslo:");

} // namespace obrix::ui

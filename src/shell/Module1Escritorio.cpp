// The helpers of the common module that reach the desktop.

#include "shell/Module1.h"

#include "platform/msgbox.h"
#include "platform/shell.h"

#include <QUrl>

namespace Module1 {

void AbrirWeb(const QString& direccion) {
    const QString d = direccion.trimmed();
    if (d.isEmpty()) return;
    // Only web pages: an address of another kind (file:, a program's own
    // scheme) could start something other than the browser.
    const QUrl url = QUrl::fromUserInput(d);
    const QString esquema = url.scheme().toLower();
    const bool web = url.isValid() && (esquema == u"http" || esquema == u"https");
    if (web && !shell::hasBrowser()) {
        msgbox::MsgBox(QStringLiteral("No puedo encontrar el navegador"), msgbox::vbOKOnly);
        return;
    }
    if (!web || !shell::openUrl(url.toString()))
        msgbox::MsgBox(QStringLiteral("Error.No se pudo abrir la página web."), msgbox::vbInformation);
}

QString CarpetaEspecial(int csidl) { return shell::specialFolder(csidl); }

}  // namespace Module1

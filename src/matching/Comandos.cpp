#include "matching/Comandos.h"

#include "journal/ClaveCasacion.h"
#include "journal/Editor.h"
#include "journal/Form7.h"
#include "matching/Form86.h"
#include "platform/grid.h"
#include "shell/Form1.h"
#include "shell/forms.h"

void RegistrarComandosCasacion(Form1& f) {
    f.setCommand(QStringLiteral("mnuPunteo"), [] { forms::show<Form86>(); });
    RegistrarEnlacesCasacion();
}

void RegistrarEnlacesCasacion() {
    // The editor's button on a line with a key: the ticking window on the
    // first row of that matching, scrolled to the top; false (the window
    // stays loaded, hidden) when the window does not list it.
    Enlaces7.Casacion = [](Form7& e, int fila) {
        const double clave = journal::ClaveDeTexto(e.MSFlexGrid1->TextMatrix(fila, journal::editor::cCasacionH));
        if (clave == 0) return false;
        Form86& t = forms::form<Form86>();
        for (int r = 1; r < t.VSF1->Rows(); ++r) {
            if (!journal::MismaClave(journal::ClaveDeTexto(t.VSF1->TextMatrix(r, Form86::cCasaH)), clave)) continue;
            t.VSF1->setRow(r);
            t.Fila = r;
            forms::show<Form86>();
            t.VSF1->setTopRow(r);
            return true;
        }
        return false;
    };
}

#pragma once
// The print options of the lists (due dates, daily cash book, entry
// templates, fixed assets): working date, font, size and left margin,
// remembered per calling window. The caller names itself in Origen, shows
// the dialog modal and then reads its own Cancelo, NFuente, TFuente,
// MargenIz and FTrabajo (its window derives from impresion::Opciones):
//
//   FORM90::Enlaza<Form74>("Form74");          // once, when the subsystem registers
//   FORM90::Origen = QStringLiteral("Form74");
//   window::ShowModal(&forms::form<FORM90>());
//   if (Cancelo) return;

#include "shell/OpcionesImpresion.h"
#include "shell/forms.h"

#include <QString>
#include <functional>
#include <map>

class FORM90 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit FORM90(QWidget* parent = nullptr);

    // The calling window; kept from one use to the next.
    static inline QString Origen;

    // Where each caller's values live, by its Origen; nullptr when the
    // caller is not loaded.
    using Donde = std::function<impresion::Opciones*()>;
    static std::map<QString, Donde>& Destinos();
    template <class T>
    static void Enlaza(const QString& origen) {
        Destinos()[origen] = []() -> impresion::Opciones* {
            return forms::isLoaded<T>() ? &forms::form<T>() : nullptr;
        };
    }

    // The settings suffix of a caller: Venc, CDia, Predi, Invent.
    static QString SufijoDe(const QString& origen);

protected:
    impresion::Opciones* Destino() override;
};

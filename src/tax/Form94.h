#pragma once
// "Norvalta [Modelo 130]": the period, the activities and the sectors of the
// instalment; fills and shows Form93.

#include "shell/Vinculo.h"

#include <QStringList>
#include <QWidget>
#include <vector>

namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class Form94 : public QWidget {
    Q_OBJECT
public:
    explicit Form94(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    inputs::DatePicker *DTP1 = nullptr, *DTP2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

    void Command1_Click();

private:
    // A sector filter: its box and its two lists.
    struct Filtro {
        QCheckBox* marca;
        QComboBox* listas[2];
    };
    std::vector<Filtro> Filtros() const;
    void Form_Load();
    // The open year's sectors; a failure to read them is shown.
    static QStringList SectoresDelEjercicio();
    // The sectors chosen in that filter that those lack.
    static QStringList Faltan(const Filtro& f, const QStringList& sectores);
    // The lists filled with those sectors, each choosing its sector again;
    // a filter whose sector is gone is unticked.
    void PonSectores(const QStringList& sectores);
    // The year whose period and sectors it shows: no rewrite of the journal
    // touches them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};

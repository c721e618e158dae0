#pragma once
// The VAT data of one 472/477 line of an entry being saved (modal).
// The caller points Dimens and IVACorrecto at its own values, fills the
// dialog (Preparar does what the posting window hands over) and shows it
// with window::ShowModal; on "&Aceptar" the line's data go into
// Module1::DatosIVAPend at NApunte.

#include "journal/Editor.h"
#include "journal/Posting.h"
#include "platform/elastic.h"
#include "platform/inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Set by the caller.
    QString Origen;  // "F4" posting window, else the entry editor
    QString CP;      // "P" 472 supplier side, "C" 477 customer side
    int NApunte = 0;
    QString NumCta;
    int* Dimens = nullptr;
    bool* IVACorrecto = nullptr;

    elastic::Elastic C1Elastic1;
    QLabel Label1, Label2, Label3, Label7, Label9;  // fixed captions
    QLabel Label4;  // quota
    QLabel Label8;  // rate
    QLabel Label6;  // class
    inputs::AmountBox Text1;  // base
    QLabel Label5;
    QComboBox Combo3;  // area filter
    QComboBox Combo1;  // counterparts by name; each item carries its number
    QComboBox Combo2;  // hidden: the numbers, item for item
    inputs::TextBox Text2;
    QCheckBox Check1, Check2, Check3;
    QRadioButton Option1, Option2, Option3;
    QLabel Label10;
    inputs::AmountBox TDBN1;
    QPushButton Command1, Command2, Command3;

    // Fills the dialog for line fila from the presets of the posting.
    void Preparar(const journal::PresetIVA& p, int fila);
    // Fills the dialog from the presets of the entry editor's save: also the
    // counterpart's area filter, the kind of operation and the withholding.
    void Preparar(const journal::editor::PresetIVA& p);

    // "+" in Combo1: the account picker, modal, with Origen "F3"; its choice
    // comes back by number (area filter, then the counterpart).
    void AbrirSelector();
    bool ElegirContrapartida(const QString& area, const QString& NCuenta);  // false: not in the list

    void Text1_Enter();
    void Check3_Click();
    void Marcas();
    void Combo3_Click();
    void Combo1_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    double tipo() const;
    void cuota();
};

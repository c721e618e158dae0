#pragma once
// "Norvalta [Contabilizar Asiento Prediseñado]": the modal dialog in which
// the variable fields of one line of a template being posted are answered.
// Loaded for line k by Cargar (the template list's CargarAp); "&Aceptar"
// writes the answers into LineasPredi and lowers Form67::Salir.

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DateBox;
class MonthCalendar;
class TextBox;
}  // namespace inputs

class Form76;

// The financial calculator of the amount boxes ("+"): origen "F76T4" or
// "F76T6". Inert until the calculator exists.
struct EnlacesForm76 {
    std::function<void(Form76&, inputs::TextBox& caja, const QString& origen)> Calculadora;
};
inline EnlacesForm76 Enlaces76;

class Form76 : public QDialog {
    Q_OBJECT
public:
    explicit Form76(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    inputs::TextBox* Text9 = nullptr;   // code
    inputs::TextBox* Text10 = nullptr;  // name
    QLabel* Label24 = nullptr;          // the line's comment
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;           // line number from 1
    QLabel* Label5 = nullptr;           // cell names C10 .. C18
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* Combo1 = nullptr;  // date mode
    inputs::DateBox* Date1 = nullptr;
    inputs::MonthCalendar* MV1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Debe"
    QRadioButton* Option2 = nullptr;  // "Haber"
    QComboBox* Combo2 = nullptr;   // subaccount mode
    QComboBox* Combo3 = nullptr;   // area or group
    QComboBox* Combo4 = nullptr;   // account names
    QComboBox* Combo15 = nullptr;  // their numbers, hidden
    inputs::TextBox* Text2 = nullptr;
    QComboBox* Combo5 = nullptr;   // concept mode
    QComboBox* Combo17 = nullptr;  // concept
    QComboBox* Combo6 = nullptr;   // amount mode
    inputs::TextBox* Text4 = nullptr;
    QComboBox* Combo7 = nullptr;   // sector mode
    QComboBox* Combo8 = nullptr;   // sectors
    QComboBox* Combo10 = nullptr;  // document mode
    inputs::TextBox* Text5 = nullptr;
    QCheckBox* Check1 = nullptr;   // "Libro de IVA"
    QCheckBox* Check2 = nullptr;   // "Mod. 347"
    QComboBox* Combo9 = nullptr;   // base mode
    inputs::TextBox* Text6 = nullptr;
    QComboBox* Combo13 = nullptr;  // customer/supplier mode
    QComboBox* Combo12 = nullptr;  // "C" or "P"
    QComboBox* Combo11 = nullptr;  // names
    QComboBox* Combo16 = nullptr;  // their numbers, hidden
    inputs::TextBox* Text7 = nullptr;
    QComboBox* Combo14 = nullptr;  // invoice mode
    inputs::TextBox* Text8 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    // Shows line k of LineasPredi.
    void Cargar(int k);
    void Command1_Click();
    void Combo3_Click();   // area fill
    void Combo12_Click();  // customer/supplier fill

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool tecla(QObject* o, int k);
    void calculadora(inputs::TextBox* caja, const QString& origen);
    void conceptoIntro();
    bool cargando_ = false;
};

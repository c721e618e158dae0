#pragma once
// The users window: every user sets his own password; the administrator
// adds, deletes and lists users and removes passwords.

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataGrid;
namespace elastic {
class Elastic;
}

class Form43 : public QWidget {
    Q_OBJECT
public:
    explicit Form43(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band "Claves de acceso"
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;  // user name; read-only but while adding or deleting
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;  // password
    QLabel* Label3 = nullptr;
    QLineEdit* Text3 = nullptr;  // its repetition
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Salir"
    QPushButton* Command3 = nullptr;  // "&Poner Contraseña"
    QPushButton* Command4 = nullptr;  // "&Quitar Contraseña"
    QPushButton* Command5 = nullptr;  // "A&ñadir Usuario"
    QPushButton* Command6 = nullptr;  // "&Eliminar Usuario"
    QPushButton* Command7 = nullptr;  // "Ay&uda"
    QPushButton* Command8 = nullptr;  // "&Ver Usuarios"
    QGroupBox* Frame1 = nullptr;      // the list of users
    DataGrid* VSF1 = nullptr;
    QPushButton* Command9 = nullptr;  // "&Cerrar"

    // What "&Aceptar" does: 0 nothing yet, 1 add the user typed, 2 delete it.
    int Accion = 0;

    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    // The checks of a name and password typed; false after the message.
    bool CamposCorrectos();
    void Preparar(int accion, const QString& pregunta, const QString& aviso);
    // The list's column: as wide as the grid less 5 twips.
    void AnchoColumna();
};

#pragma once
// The board's pictures and colour: a picture file of the user's own for an
// area (copied into the program's Imagenes folder) or the area's default
// one, and the background colour of the main window and its board.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace elastic {
class Elastic;
}

class Form8 : public QDialog {
    Q_OBJECT
public:
    explicit Form8(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;      // the seven areas
    QPushButton* Command3 = nullptr;  // "&Buscar imagen"
    QLabel* Picture1 = nullptr;       // preview of the picture
    QPushButton* Command4 = nullptr;  // "&Predeterminada"
    QPushButton* Command1 = nullptr;  // "&Aceptar" (picture)
    QLabel* Label3 = nullptr;
    QPushButton* Command6 = nullptr;  // "Sele&ccionar"
    QWidget* Picture2 = nullptr;      // preview of the colour
    QPushButton* Command7 = nullptr;  // "Pre&determinado"
    QPushButton* Command8 = nullptr;  // "Ac&eptar" (colour)
    QPushButton* Command5 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Salir"

    void Command3_Click();
    void Command4_Click();
    void Command1_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();

    // The colour of the preview as the settings keep it (a Windows colour value).
    qint64 ColorElegido() const { return color_; }
    // The picture file last chosen; "" when none or after "&Predeterminada".
    QString ArchivoElegido() const { return archivo_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void PonerColor(qint64 valor);
    QString archivo_;
    qint64 color_ = 0;
};

namespace board {

// Where a chosen picture is kept in the Imagenes folder: the file itself when
// it lies there already, else <Imagenes>/<its name>, copied there when no
// file of that name exists; a different file of that name keeps its place
// and the picture goes under a free name. Never overwrites. Throws
// std::runtime_error when the copy fails.
QString GuardarEnImagenes(const QString& elegido, const QString& carpetaImagenes);

}  // namespace board

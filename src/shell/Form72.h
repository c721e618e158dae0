#pragma once
// The notes of a new version: install it, not now, or never announce it
// again.

#include <QDialog>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}

class Form72 : public QDialog {
    Q_OBJECT
public:
    explicit Form72(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;  // the notes
    QRadioButton* Option1 = nullptr;  // "Instalar"
    QRadioButton* Option2 = nullptr;  // "No instalar"
    QCheckBox* Check1 = nullptr;      // "No recibir más avisos de esta versión"
    QPushButton* Command1 = nullptr;  // "&Aceptar"

    QString NuevaVers;  // the version offered

protected:
    void closeEvent(QCloseEvent* e) override;
};

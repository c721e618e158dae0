#pragma once
// The about window: the program's name and version, and "&Aceptar".

#include <QDialog>

class QPushButton;
namespace elastic {
class Elastic;
}

class Form27 : public QDialog {
    Q_OBJECT
public:
    explicit Form27(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // banner
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

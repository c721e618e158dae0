#pragma once
// The about window: the program's name and version, and "&Aceptar".

#include <QDialog>

class QLabel;
class QPushButton;

class Form27 : public QDialog {
    Q_OBJECT
public:
    explicit Form27(QWidget* parent = nullptr);

    QLabel* C1Elastic2 = nullptr;  // banner
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

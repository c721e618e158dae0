#pragma once
// The tip shown after a posting against a cash or bank account.

#include "platform/elastic.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

class Form64 : public QDialog {
    Q_OBJECT
public:
    explicit Form64(QWidget* parent = nullptr);
    elastic::Elastic C1Elastic1;
    QLabel Label1;
    QCheckBox Check1;
    QPushButton Command1, Command2;
    void Command2_Click();
};

namespace board {
// Opciones/AvisoRepe: the tip is still wanted.
bool AvisoRepe();
// Shows the tip modal when it is still wanted.
void MostrarAviso();
}  // namespace board

#pragma once
// "Confirmar asiento": what to do with one due occurrence of a periodic
// entry that the start-up run has put into the posting window (Form4, not
// shown). The answer goes to the main window's ConfTodos, NoCont, NoContEl
// and FF. A posting and the advance of the entry's next date are written in
// one transaction; the close box and Escape count as "&No contabilizar".

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QCloseEvent;
namespace db {
class Connection;
}
namespace elastic {
class Elastic;
}

class Form61 : public QDialog {
    Q_OBJECT
public:
    explicit Form61(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // the framed title
    QLabel* Label2 = nullptr;  // "Asiento: "
    QLabel* Label3 = nullptr;  // "Fecha: "
    QLabel* Label4 = nullptr;  // the periodic entry's name
    // The entry's name as stored: what its rows are found by (the label
    // shows it trimmed).
    QString Nombre;
    QLabel* Label5 = nullptr;  // its due date
    QPushButton* Command1 = nullptr;  // "&Contabilizar"
    QPushButton* Command2 = nullptr;  // "C&ontabilizar todos"
    QPushButton* Command3 = nullptr;  // "&No contabilizar"
    QPushButton* Command4 = nullptr;  // "No contabilizar y &eliminar asiento periódico"
    QPushButton* Command5 = nullptr;  // "&Ayuda"

    bool Contabilizo = false;  // this occurrence was posted

    void Command1_Click();
    void Command2_Click();  // also run by the start-up run without showing the window
    void Command3_Click();
    void Command4_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The writer handed to Form4: the entry and the advance of its next
    // date in one transaction, the company file attached for it.
    void escribir(db::Connection& c, const std::function<void()>& asiento);
    void prepararForm4();
    bool cerrado();  // the closed-year refusal
    bool respondido_ = false;
};

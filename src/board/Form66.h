#pragma once
// The six-page tutorial on posting by pictures, kept above the main window
// while the user follows it on the board.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class Form66 : public QWidget {
    Q_OBJECT
public:
    explicit Form66(QWidget* parent = nullptr);
    ~Form66() override;

    static constexpr int kPaginas = 6;
    QWidget* Picture1[kPaginas] = {};        // the pages
    QLabel* Label1[kPaginas] = {};           // their titles
    QLabel* Label4[kPaginas] = {};           // help links (none on page 5)
    QPushButton* Command1[kPaginas] = {};    // "&Siguiente" (0-4), "&Finalizar" (5)
    QPushButton* Command2[kPaginas - 1] = {};  // "&Anterior", on page k+1

    // The page on show.
    int Pagina() const;
    void Mostrar(int pagina);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;  // a click on a link opens the help
};

#pragma once
// "Norvalta [Calendario de Avisos]": a month of six weeks, Monday first,
// with a green marker on each day a reminder falls on.

#include <QColor>
#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form39 : public QWidget {
    Q_OBJECT
public:
    explicit Form39(QWidget* parent = nullptr);

    static inline std::function<QDate()> Hoy = [] { return QDate::currentDate(); };
    // Pops up one reminder (the main window's NuevoAviso).
    static std::function<void(const QDate&, const QString&, qint64)> Aviso;

    elastic::Elastic* C1Elastic1 = nullptr;
    QComboBox* Combo1 = nullptr;  // month
    QComboBox* Combo2 = nullptr;  // year
    QPushButton* Command1 = nullptr;  // "<"
    QPushButton* Command2 = nullptr;  // ">"
    QPushButton* Command6 = nullptr;  // "Actualizar"
    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 7> Command3{};   // weekday headings
    std::array<QPushButton*, 42> Command4{};  // day cells
    std::array<QPushButton*, 42> Command5{};  // markers

    int m = 0;
    int Y = 0;
    QDate RefMes;
    QDate FechaSal;
    QDate FechaCal2;

    void Actualizar();
    void LlenarMes();
    void AgendaC();
    void FocoAlDia();
    // Navigation.
    void Anterior();
    void Siguiente();
    void ElegirMes(int indice);   // 0 = Enero
    void ElegirAnio(int anio);
    // A press on day cell i (either button), and a click of it.
    void PulsarDia(int i, bool derecho);
    void ClickDia(int i);

    // The background of day cell i.
    QColor ColorCelda(int i) const { return colores_[size_t(i)]; }
    int DiaCelda(int i) const { return dias_[size_t(i)]; }
    bool Marcada(int i) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void pintar(int i, const QColor& c);
    void tras();  // marking, highlight
    std::array<QColor, 42> colores_{};
    std::array<int, 42> dias_{};
};

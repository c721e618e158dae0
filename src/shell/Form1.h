#pragma once
// The main window: menus, toolbar, year selector, the cover of the picture
// board, the keys that post a predefined entry, and the end of the program.
//
// Later windows plug their commands in by name:
//   form<Form1>().setCommand("mnuGC", [] { forms::form<Form73>().show(); });
//   form<Form1>().setToolCommand(2, [] { ... });
// Every command starts disabled until its window wires it.

#include "platform/db.h"

#include <QComboBox>
#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolBar;

// The year selector: a drop-down list. Writing a listed year into its text,
// like the user picking one, raises Click at once.
class SelectorAnio : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    QString text() const { return currentText(); }
    // False (and nothing happens) when the text is not one of the list.
    bool setText(const QString& year);
    // The back colour that tells an open year from a closed one.
    void setBackColor(const QColor& c);
    QColor backColor() const;
signals:
    void Click();
};

// The open year's values from its database: the highest entry number, and
// from Empresa the first and last day, closed flag and closing-entry
// numbers. False when Empresa has no row (the calendar year is assumed).
// Throws db::Error.
bool CargarEjercicio(db::Connection& c);

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // One line of the menu tree: depth 0 is a top menu of the bar; a
    // caption "-" is a separator.
    struct MenuItem {
        int depth;
        const char* caption;
        const char* name;
    };
    static const std::vector<MenuItem>& menuTree();
    // One toolbar button by index 1..20; an empty tooltip is a separator.
    static const std::vector<const char*>& toolTips();

    // The menu item (or submenu) of that name, nullptr when there is none.
    QAction* menu(const QString& name) const;
    QMenu* submenu(const QString& name) const;
    // Toolbar button 1..20 (separators included), nullptr out of range.
    QAction* toolButton(int index) const;
    // Enables the command and makes it run fn (replacing what it ran before).
    void setCommand(const QString& name, std::function<void()> fn);
    void setToolCommand(int index, std::function<void()> fn);

    // Controls.
    QWidget* Picture3 = nullptr;      // the strip: toolbar, year selector, "C", "P"
    QToolBar* Toolbar1 = nullptr;
    SelectorAnio* Combo1 = nullptr;
    QPushButton* Command4 = nullptr;  // "C": collections due
    QPushButton* Command5 = nullptr;  // "P": payments due
    QWidget* Picture4 = nullptr;      // cover of the picture board
    QLabel* Image2 = nullptr;         // the picture centred on the cover
    QWidget* Tablero = nullptr;       // where the picture board lives
    QListWidget* List1 = nullptr;     // bookmarked web pages: names
    QStringList List2;                // ... and their addresses, row for row
    QTimer Timer3;                    // 1 s after the company choice: welcome window
    QTimer Timer4;                    // 4 s after the bank list opened: hides it

    // Public values.
    bool Visto = false;    // the picture board is shown
    bool Entrar = true;    // no drag in progress on the board
    bool Ayudante = false; // the posting tutorial is open
    QString Nombre;        // the open company's name
    QString CodPer;        // keys typed with Ctrl held (shared with the entry editor)
    // The answer of the due periodic entry dialog to the start-up run.
    QDate FF;              // next date of the entry in hand
    bool ConfTodos = false;  // "C&ontabilizar todos": post its later occurrences unasked
    bool NoCont = false;     // this occurrence was not posted
    bool NoContEl = false;   // ... and the entry is to be deleted
    int HelpContextID = 0;

    // What the keys and the year switch hand on to windows of other parts
    // of the program; empty until those parts exist.
    std::function<void(const QString& code)> AsTipo;  // posts predefined entry <code>
    std::function<void()> ListaPredisenados;          // F12: quick list of predefined entries
    std::function<void()> LlenarImagenes;             // refills the picture board
    // Appends a new subaccount at the end of its area's board list, unsorted.
    std::function<void(const QString& nombre, const QString& numero)> AnadirAlTablero;
    std::function<void()> CerrarPresentacion;         // unloads the splash window
    std::function<void()> ColorVenc;                  // colours "C" and "P" from the next due dates
    std::function<void()> ContAsPer;                  // offers the periodic entries that are due
    std::function<void()> BuscarWorpad;               // locates the word processor
    std::function<void()> ComprobarVersion;           // the check of new versions after start-up
    // The company and year chooser, modal: 1 when a company and year are
    // open when it closes, 0 when the program is to end.
    static inline std::function<int()> ElegirEmpresa;
    // Registers the commands of every subsystem into a new main window; set
    // by the program's top, which is the only part that knows them all.
    static inline std::function<void(Form1&)> RegistrarSubsistemas;
    // Ends the program once the windows are unloaded; tests replace it.
    static std::function<void()> Terminar;

    // Key handling (VB key codes, shift 1 = Shift, 2 = Ctrl, 4 = Alt).
    // True when the key was taken.
    bool KeyDown(int keyCode, int shift);

    // The load that completes start-up: preferences, the company choice,
    // the open year, the due reminders and periodic entries.
    void Form_Load();
    // Scans the reminders and pops up those due on that day.
    void RevisarAvisos(const QDate& hoy);
    // A new pop-up for one reminder, shown at once without owner; it lives
    // on its own until the user closes it.
    class Form38* NuevoAviso(const QDate& Fecha, const QString& Texto, qint64 NA);
    // The window font of the main window (the configuration dialog).
    void AplicarFuente(const QString& nombre, int tamano);

    // Commands of the window itself.
    void Salir();
    void ConmutarTablero();   // toolbar button 4 and "&Mediante Imágenes"
    void Picture4_Click();    // shows the board when it is hidden
    void ListaBancos();       // toolbar button 18
    void List1_Click(int row);
    // The budget commands choose a file of the company folder ("" when
    // cancelled); "&Eliminar" deletes the chosen one after a question.
    QString ElegirPresupuesto();
    void EliminarPresupuesto();
    void Timer3_Timer();
    void Timer4_Timer();
    void Combo1_Click();      // the year switch
    // Reads the open year's values and colours the selector (load step and
    // year switch); db::Error passes through.
    void CargarEjercicioAbierto();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenus();
    void buildStrip();
    void buildBoardArea();
    void setCaption(const QString& word);

    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    std::vector<QAction*> tools_;
    std::map<QAction*, QMetaObject::Connection> wired_;
    int listLeft_ = 0;  // where the bank list opens (the last press on the toolbar)
};

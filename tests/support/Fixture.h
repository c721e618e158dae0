#pragma once
// Base fixture for tests on real encrypted files: a throw-away program folder
// and data root, the installation database, company "Emp001" with its
// company database, the year 2024 and its year list Selan.dat, the common
// module pointed at them, and answerers that record every message box and
// common dialog.

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/msgbox.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

class QWidget;

namespace testsupport {

// One line of a journal entry for postEntry.
struct Line {
    Line(const QString& cuenta, double debe, double haber, const QString& concepto = QStringLiteral("Prueba"),
         const QString& clase = QString())
        : NCuenta(cuenta), Debe(debe), Haber(haber), Concepto(concepto), Clase(clase) {}
    QString NCuenta;
    double Debe;
    double Haber;
    QString Concepto;
    QString Clase;  // "" ordinary, "I", "R", "F"
};

class NorvaltaTest : public ::testing::Test {
protected:
    static constexpr int kYear = 2024;
    static inline const QString kCompany = QStringLiteral("Emp001");
    static inline const QString kCompanyName = QStringLiteral("Empresa de Pruebas");

    void SetUp() override;
    void TearDown() override;

    // Folders and files of this test.
    QString programFolder() const { return programFolder_; }
    QString dataRoot() const { return dataRoot_; }
    QString companyFolder() const;
    QString yearPath(int year = kYear) const;
    QString bavarPath() const;
    QString bavisPath() const;
    QString key() const;  // the database password in force

    // Another fiscal year of Emp001 made from the schema (keyed with the
    // database password in force), with its generic chart and an Empresa row
    // starting on 1 January, appended to the company's Selan.dat. Returns its
    // path.
    QString createYear(int year);

    // Open connections on this test's files (schema as made).
    db::Connection openYear(int year = kYear) const;
    db::Connection openBavar() const;
    db::Connection openBavis() const;

    // Writes one entry straight into Diario (lines numbered from 1) and adds
    // each line to its Mayor row; returns the entry number (highest + 1 when
    // nas is 0).
    int postEntry(const QDate& fecha, const std::vector<Line>& lines, int nas = 0, int year = kYear);
    // A subaccount in Cuentas (its NGrupo taken from the first four characters).
    void addAccount(const QString& NCuenta, const QString& nombre, int year = kYear);

    // Message boxes shown so far, and the answers to give (front first);
    // with the queue empty a box gets OK or its first button.
    std::vector<msgbox::Shown> boxes;
    std::deque<int> answers;
    QStringList boxTexts() const;
    // The answerer that records each box and answers it at once, as set up.
    void respuestasGrabadas();

    // Common dialogs asked so far, and the paths to answer (front first);
    // with the queue empty a dialog is cancelled ("").
    std::vector<dialogs::Asked> dialogsAsked;
    std::deque<QString> dialogAnswers;
    // The file type chosen in each file dialog answered (1-based, front
    // first); with the queue empty the preselected type stays.
    std::deque<int> dialogFilters;

private:
    QTemporaryDir tmp_;
    QString previousStore_;
    QString programFolder_;
    QString dataRoot_;
};

// The captions of a window that run over another control beside them or
// show cut: "caption / control" for each, empty when every caption fits.
QStringList CaptionsOverControls(const QWidget* window);

}  // namespace testsupport

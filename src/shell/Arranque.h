#pragma once
// What start-up needs before any window: one copy of the program per
// program folder, the data root kept in NLoc.dat, and whether the login
// must be asked.

#include "platform/db.h"

#include <QString>

namespace arranque {

// Takes the lock of the program folder for the life of the process; false
// when another running copy holds it, or when the folder lets no lock file
// be opened or made (porque then says why, naming the folder). A lock left
// by a copy that died, of any account, is taken over. Calling it again while
// held returns true.
bool PrimeraCopia(QString* porque = nullptr);
// Lets the lock go (tests).
void SueltaCopia();

// Before anything else: finishes or undoes what an operation cut short by a
// kill left (a restore, a backup, an install), as the journals in the program
// folder and the executable's folder say, and tells the user what was done;
// then removes the hidden temporaries of lists whose writing a kill cut
// short, in the program folder and in the company folders.
void RecuperaOperaciones();

// <program folder>/NLoc.dat
QString RutaNLoc();
// The data root kept in NLoc.dat without blanks at both ends; "" when the
// file is missing or unreadable.
QString LeerNLoc();
// Replaces NLoc.dat by the path, whole (no line end). Throws db::Error when
// it cannot be written; the file is then left as it was.
void EscribirNLoc(const QString& ruta);

// A program folder without its installation database (a first start) gets
// one as delivered: "Administrador" without a password. Nothing happens when
// the file is there. Throws db::Error; a half-made file is removed.
void AseguraBavis();

// Which login start-up asks for.
enum class Login {
    Ninguno,         // only "Administrador", without a password
    Administrador,   // only "Administrador", with a password: his name filled in
    Vacio,           // other users: both fields empty
};
// Throws db::Error (also when Usuarios lacks "Administrador" and no one else
// is there).
Login QueLogin(db::Connection& bavis);

}  // namespace arranque

-- Installation database (Bavis.mdb): users and reminders of this installation.
-- One column per line: ensureSchema copies a column's definition from here
-- when it adds the column to an older file.

CREATE TABLE "Usuarios" (
    "Usuario" TEXT COLLATE ES PRIMARY KEY NOT NULL,
    "Contraseña" TEXT DEFAULT ''
);

-- Reminders. Periodo: repetitions a year, 1 to 12; NULL = once.
CREATE TABLE "Avisos" (
    "NAviso" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Fecha" TEXT,
    "Texto" TEXT DEFAULT '',
    "Periodo" INTEGER
);

CREATE INDEX "Avisos_Fecha" ON "Avisos" ("Fecha");

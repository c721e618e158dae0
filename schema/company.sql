-- Company database (Bavar.mdb): shared by every fiscal year of one company.
-- One column per line: ensureSchema copies a column's definition from here
-- when it adds the column to an older file.

CREATE TABLE "Conceptos" (
    "Codigo" INTEGER PRIMARY KEY,
    "Nombre" TEXT COLLATE ES DEFAULT ''
);

-- Entry templates: one row per template line.
CREATE TABLE "AsPredi" (
    "IdLinea" INTEGER PRIMARY KEY,
    "Codigo" INTEGER NOT NULL DEFAULT 0,
    "Nombre" TEXT COLLATE ES DEFAULT '',
    "Etiqueta" TEXT DEFAULT '',
    "DH" TEXT DEFAULT '',
    "Fecha" TEXT DEFAULT '',
    "Subcuenta" TEXT DEFAULT '',
    "Concepto" TEXT DEFAULT '',
    "Importe" TEXT DEFAULT '',
    "Sector" TEXT COLLATE ES DEFAULT '',
    "Documento" TEXT DEFAULT '',
    "BaseImp" TEXT DEFAULT '',
    "CliPro" TEXT DEFAULT '',
    "Factura" TEXT DEFAULT '',
    "LibroIVA" INTEGER DEFAULT 0,
    "Mod347" INTEGER DEFAULT 0,
    "NCuenta" TEXT DEFAULT '',
    "NCliPro" TEXT DEFAULT '',
    "Coment" TEXT
);

CREATE INDEX "AsPredi_Codigo" ON "AsPredi" ("Codigo", "Etiqueta");

-- Periodic entries: one row per line; the lines of one entry share Nombre
-- and are read back in IdLinea order.
CREATE TABLE "Periodicos" (
    "IdLinea" INTEGER PRIMARY KEY,
    "Nombre" TEXT COLLATE ES DEFAULT '',
    "Periodicidad" INTEGER,
    "FechaIni" TEXT,
    "FechaProx" TEXT,
    "Sector" TEXT COLLATE ES DEFAULT '',
    "NCuenta" TEXT DEFAULT '',
    "Concepto" TEXT DEFAULT '',
    "Debe" REAL DEFAULT 0,
    "Haber" REAL DEFAULT 0,
    "Documento" TEXT DEFAULT ''
);

CREATE INDEX "Periodicos_Nombre" ON "Periodicos" ("Nombre");

-- Due dates of collections and payments. IdVenc is the creation moment as a
-- day number with the time of day as the fraction.
CREATE TABLE "Vencimientos" (
    "IdVenc" REAL PRIMARY KEY NOT NULL,
    "Tipo" TEXT DEFAULT '',
    "FechaE" TEXT,
    "FechaV" TEXT,
    "Forma" TEXT DEFAULT '',
    "NCuenta1" TEXT DEFAULT '',
    "NCuenta2" TEXT DEFAULT '',
    "Concepto" TEXT DEFAULT '',
    "Importe" REAL DEFAULT 0,
    "Situacion" TEXT DEFAULT '',
    "Documento" TEXT DEFAULT '',
    "Remesa" TEXT DEFAULT '',
    "Sector" TEXT COLLATE ES DEFAULT ''
);

CREATE INDEX "Vencimientos_FechaV" ON "Vencimientos" ("FechaV");
-- The nearest pending due date of a kind, found without walking settled rows.
CREATE INDEX "Vencimientos_Pendientes" ON "Vencimientos" ("Tipo", "FechaV")
    WHERE "Situacion" <> 'Cobrado' AND "Situacion" <> 'Pagado';

-- Locations of fixed assets.
CREATE TABLE "Centros" (
    "NCentro" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Localizacion" TEXT COLLATE ES DEFAULT ''
);

-- Fixed assets.
CREATE TABLE "Inventario" (
    "NElemento" INTEGER PRIMARY KEY,
    "Nombre" TEXT COLLATE ES DEFAULT '',
    "Naturaleza" TEXT DEFAULT '',
    "NCentro" INTEGER,
    "Proveedor" TEXT DEFAULT '',
    "FechaAdq" TEXT,
    "Importe" REAL DEFAULT 0,
    "Amortizable" INTEGER DEFAULT 0,
    "Porcentaje" REAL DEFAULT 0,
    "SubctaAmort" TEXT,
    "SubctaDota" TEXT,
    "Amortizado" REAL DEFAULT 0,
    "UltimaAmort" TEXT,
    "FinAmort" TEXT,
    "FechaBaja" TEXT,
    "CausaBaja" TEXT DEFAULT ''
);

CREATE VIEW "ConInventario" AS
SELECT i.*, c."Localizacion" AS "Localizacion"
FROM "Inventario" AS i
LEFT JOIN "Centros" AS c ON c."NCentro" = i."NCentro"
ORDER BY i."NElemento";

-- Conversions of this company's own tables to a new chart: they are shared
-- by every year, so only the first converted year translates them.
CREATE TABLE "Adaptaciones" (
    "Plan" INTEGER PRIMARY KEY NOT NULL,
    "Ejercicio" INTEGER DEFAULT 0
);

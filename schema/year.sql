-- Year database (Norval<yyyy>.mdb): one per company and fiscal year.
-- One column per line: ensureSchema copies a column's definition from here
-- when it adds the column to an older file.
-- The foreign keys are deferred so that one transaction may write the rows
-- of a subaccount in any order; they are checked at commit.

-- Chart accounts of the company: area digit + 3-digit chart code.
-- Grupos is written with positional INSERTs: keep it to these two columns.
CREATE TABLE "Grupos" (
    "NGrupo" TEXT PRIMARY KEY NOT NULL,
    "Grupo" TEXT COLLATE ES DEFAULT ''
);

-- Subaccounts: NGrupo + 5-digit serial.
CREATE TABLE "Cuentas" (
    "NCuenta" TEXT PRIMARY KEY NOT NULL,
    "NGrupo" TEXT DEFAULT '',
    "Cuenta" TEXT COLLATE ES DEFAULT '',
    "Aparcada" INTEGER DEFAULT 0,
    "Desde" INTEGER DEFAULT 0
);

CREATE INDEX "Cuentas_NGrupo" ON "Cuentas" ("NGrupo");
CREATE INDEX "Cuentas_Cuenta" ON "Cuentas" ("Cuenta");

-- Customer and supplier data of a subaccount; goes with its subaccount.
CREATE TABLE "CliPro" (
    "NCuenta" TEXT PRIMARY KEY NOT NULL
        REFERENCES "Cuentas" ("NCuenta") ON DELETE CASCADE ON UPDATE CASCADE DEFERRABLE INITIALLY DEFERRED,
    "NIF" TEXT COLLATE ES DEFAULT '',
    "Domicilio" TEXT DEFAULT '',
    "Municipio" TEXT DEFAULT '',
    "CPostal" TEXT DEFAULT '',
    "Provincia" TEXT COLLATE ES DEFAULT '',
    "Pais" TEXT COLLATE ES DEFAULT '',
    "Tfn1" TEXT DEFAULT '',
    "Tfn2" TEXT DEFAULT '',
    "Contacto" TEXT DEFAULT '',
    "Observaciones" TEXT DEFAULT ''
);

-- Read-only lookups. CodigoProv is the two-digit province code of the tax
-- agency's files.
CREATE TABLE "Provincias" (
    "Provincia" TEXT COLLATE ES DEFAULT '',
    "CodigoProv" TEXT
);

CREATE TABLE "Paises" (
    "Pais" TEXT COLLATE ES DEFAULT ''
);

-- The company record of this fiscal year (one row).
CREATE TABLE "Empresa" (
    "Codigo" TEXT DEFAULT '',
    "Nombre" TEXT DEFAULT '',
    "NIF" TEXT DEFAULT '',
    "Domicilio" TEXT DEFAULT '',
    "Nº" TEXT DEFAULT '',
    "Ciudad" TEXT DEFAULT '',
    "CPostal" TEXT DEFAULT '',
    "Provincia" TEXT DEFAULT '',
    "FechaIni" TEXT,
    "EjCerrado" INTEGER DEFAULT 0,
    "NAsReg" INTEGER DEFAULT 0,
    "NAsFin" INTEGER DEFAULT 0
);

CREATE TABLE "Sectores" (
    "IdSector" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Sector" TEXT COLLATE ES DEFAULT ''
);

-- Journal lines. IdApunte identifies a line for the write-through of
-- ConDiario; entries are NAs, their lines NAp.
-- Clase: '' ordinary, 'I' opening, 'R' regularisation, 'F' closing.
-- CasacionN: NULL = not matched, else the matching state; CasacionH the key.
CREATE TABLE "Diario" (
    "IdApunte" INTEGER PRIMARY KEY,
    "NAs" INTEGER NOT NULL DEFAULT 0,
    "NAp" INTEGER DEFAULT 0,
    "Fecha" TEXT,
    "NCuenta" TEXT DEFAULT '',
    "Concepto" TEXT DEFAULT '',
    "Debe" REAL DEFAULT 0,
    "Haber" REAL DEFAULT 0,
    "Documento" TEXT DEFAULT '',
    "Sector" TEXT COLLATE ES DEFAULT '',
    "IdIVA" INTEGER DEFAULT 0,
    "Punteo" INTEGER DEFAULT 0,
    "CasacionN" INTEGER,
    "CasacionH" REAL DEFAULT 0,
    "Clase" TEXT DEFAULT ''
);

CREATE INDEX "Diario_NAs" ON "Diario" ("NAs", "NAp");
CREATE INDEX "Diario_Fecha" ON "Diario" ("Fecha");
-- The sums of a period are read from this index alone.
CREATE INDEX "Diario_FechaCuenta" ON "Diario" ("Fecha", "NCuenta", "Debe", "Haber");
CREATE INDEX "Diario_NCuenta" ON "Diario" ("NCuenta", "Fecha");
CREATE INDEX "Diario_IdIVA" ON "Diario" ("IdIVA");
CREATE INDEX "Diario_CasacionH" ON "Diario" ("CasacionH");

-- Year totals per subaccount, kept in step with Diario.
CREATE TABLE "Mayor" (
    "NCuenta" TEXT PRIMARY KEY NOT NULL
        REFERENCES "Cuentas" ("NCuenta") ON DELETE CASCADE ON UPDATE CASCADE DEFERRABLE INITIALLY DEFERRED,
    "SaldoD" REAL DEFAULT 0,
    "SaldoH" REAL DEFAULT 0
);

-- VAT records, linked from the journal line whose IdIVA they carry.
-- NCuenta is the counterpart (customer or supplier) subaccount.
CREATE TABLE "DatosIVA" (
    "IdIVA" INTEGER PRIMARY KEY,
    "NCuenta" TEXT DEFAULT '',
    "CP" TEXT DEFAULT '',
    "Fecha" TEXT,
    "NFactura" TEXT DEFAULT '',
    "Base" REAL DEFAULT 0,
    "Porcentaje" REAL DEFAULT 0,
    "Cuota" REAL DEFAULT 0,
    "ClaseIVA" TEXT DEFAULT '',
    "LIVA" INTEGER DEFAULT 0,
    "L347" INTEGER DEFAULT 0,
    "TipOp" TEXT DEFAULT 'N',
    "Retencion" REAL DEFAULT 0
);

CREATE INDEX "DatosIVA_Fecha" ON "DatosIVA" ("Fecha");

-- Rate and class ('IVA' or 'Recargo') of each VAT subaccount; goes with its
-- subaccount.
CREATE TABLE "TiposIVA" (
    "NCuenta" TEXT PRIMARY KEY NOT NULL
        REFERENCES "Cuentas" ("NCuenta") ON DELETE CASCADE ON UPDATE CASCADE DEFERRABLE INITIALLY DEFERRED,
    "Porcentaje" REAL DEFAULT 0,
    "Clase" TEXT DEFAULT 'IVA'
);

-- Daily cash lines. CP: 'C' collection, 'P' payment. NCuenta1 is the work
-- account, NCuenta2 the counterpart. No foreign keys: the chart conversion
-- translates these numbers itself.
CREATE TABLE "DelDia" (
    "Nº" INTEGER PRIMARY KEY,
    "Fecha" TEXT,
    "CP" TEXT DEFAULT '',
    "NCuenta1" TEXT DEFAULT '',
    "NCuenta2" TEXT DEFAULT '',
    "Concepto" TEXT DEFAULT '',
    "Importe" REAL DEFAULT 0,
    "Sector" TEXT COLLATE ES DEFAULT '',
    "Documento" TEXT DEFAULT ''
);

-- Saved queries ------------------------------------------------------------

CREATE VIEW "ConCtaGrp" AS
SELECT c."NCuenta" AS "NCuenta", c."Cuenta" AS "Cuenta", g."Grupo" AS "Grupo",
       c."NGrupo" AS "NGrupo", c."Aparcada" AS "Aparcada", c."Desde" AS "Desde"
FROM "Cuentas" AS c
LEFT JOIN "Grupos" AS g ON g."NGrupo" = c."NGrupo";

CREATE VIEW "ConCliPro" AS
SELECT p.*, c."Cuenta" AS "Cuenta"
FROM "CliPro" AS p
JOIN "Cuentas" AS c ON c."NCuenta" = p."NCuenta";

CREATE VIEW "ConTiposIVA" AS
SELECT t."NCuenta" AS "NCuenta", t."Porcentaje" AS "Porcentaje", t."Clase" AS "Clase",
       c."Cuenta" AS "Cuenta"
FROM "TiposIVA" AS t
LEFT JOIN "Cuentas" AS c ON c."NCuenta" = t."NCuenta";

-- One row per journal line with the subaccount's name.
CREATE VIEW "ConDiario" AS
SELECT d."IdApunte" AS "IdApunte", d."NAs" AS "NAs", d."NAp" AS "NAp", d."Fecha" AS "Fecha",
       d."NCuenta" AS "NCuenta", c."Cuenta" AS "Cuenta", d."Concepto" AS "Concepto",
       d."Debe" AS "Debe", d."Haber" AS "Haber", d."Documento" AS "Documento",
       d."Sector" AS "Sector", d."IdIVA" AS "IdIVA", d."Punteo" AS "Punteo",
       d."CasacionN" AS "CasacionN", d."CasacionH" AS "CasacionH", d."Clase" AS "Clase"
FROM "Diario" AS d
LEFT JOIN "Cuentas" AS c ON c."NCuenta" = d."NCuenta"
ORDER BY d."NAs", d."NAp";

-- Writes to ConDiario go to Diario; the name Cuenta is read-only here.
CREATE TRIGGER "ConDiario_insert" INSTEAD OF INSERT ON "ConDiario"
BEGIN
    INSERT INTO "Diario" ("IdApunte", "NAs", "NAp", "Fecha", "NCuenta", "Concepto", "Debe", "Haber",
                          "Documento", "Sector", "IdIVA", "Punteo", "CasacionN", "CasacionH", "Clase")
    VALUES (NEW."IdApunte", COALESCE(NEW."NAs", 0), COALESCE(NEW."NAp", 0), NEW."Fecha",
            COALESCE(NEW."NCuenta", ''), COALESCE(NEW."Concepto", ''), COALESCE(NEW."Debe", 0),
            COALESCE(NEW."Haber", 0), COALESCE(NEW."Documento", ''), COALESCE(NEW."Sector", ''),
            COALESCE(NEW."IdIVA", 0), COALESCE(NEW."Punteo", 0), NEW."CasacionN",
            COALESCE(NEW."CasacionH", 0), COALESCE(NEW."Clase", ''));
END;

CREATE TRIGGER "ConDiario_update" INSTEAD OF UPDATE ON "ConDiario"
BEGIN
    UPDATE "Diario" SET
        "NAs" = NEW."NAs", "NAp" = NEW."NAp", "Fecha" = NEW."Fecha", "NCuenta" = NEW."NCuenta",
        "Concepto" = NEW."Concepto", "Debe" = NEW."Debe", "Haber" = NEW."Haber",
        "Documento" = NEW."Documento", "Sector" = NEW."Sector", "IdIVA" = NEW."IdIVA",
        "Punteo" = NEW."Punteo", "CasacionN" = NEW."CasacionN", "CasacionH" = NEW."CasacionH",
        "Clase" = NEW."Clase"
    WHERE "IdApunte" = OLD."IdApunte";
END;

CREATE TRIGGER "ConDiario_delete" INSTEAD OF DELETE ON "ConDiario"
BEGIN
    DELETE FROM "Diario" WHERE "IdApunte" = OLD."IdApunte";
END;

-- One row per journal line with the subaccount's name and, for a line with
-- VAT data, its VAT record; Imputado is the counterpart's name.
CREATE VIEW "ConDiarioIVA" AS
SELECT d."IdApunte" AS "IdApunte", d."NAs" AS "NAs", d."NAp" AS "NAp", d."Fecha" AS "Fecha",
       d."NCuenta" AS "NCuenta", c."Cuenta" AS "Cuenta", d."Concepto" AS "Concepto",
       d."Debe" AS "Debe", d."Haber" AS "Haber", d."Documento" AS "Documento",
       d."Sector" AS "Sector", d."IdIVA" AS "IdIVA", d."Punteo" AS "Punteo",
       d."CasacionN" AS "CasacionN", d."CasacionH" AS "CasacionH", d."Clase" AS "Clase",
       v."Base" AS "Base", v."Porcentaje" AS "Porcentaje", v."Cuota" AS "Cuota",
       v."NFactura" AS "NFactura", v."CP" AS "CP", v."ClaseIVA" AS "ClaseIVA",
       v."LIVA" AS "LIVA", v."L347" AS "L347", v."TipOp" AS "TipOp", v."Retencion" AS "Retencion",
       v."NCuenta" AS "NCuentaImputado", i."Cuenta" AS "Imputado"
FROM "Diario" AS d
LEFT JOIN "Cuentas" AS c ON c."NCuenta" = d."NCuenta"
LEFT JOIN "DatosIVA" AS v ON d."IdIVA" <> 0 AND v."IdIVA" = d."IdIVA"
LEFT JOIN "Cuentas" AS i ON i."NCuenta" = v."NCuenta"
ORDER BY d."NAs", d."NAp";

-- One row per balance row with the subaccount's name.
CREATE VIEW "ConMayor" AS
SELECT m."NCuenta" AS "NCuenta", c."Cuenta" AS "Cuenta", m."SaldoD" AS "SaldoD",
       m."SaldoH" AS "SaldoH", c."NGrupo" AS "NGrupo"
FROM "Mayor" AS m
LEFT JOIN "Cuentas" AS c ON c."NCuenta" = m."NCuenta"
ORDER BY m."NCuenta";

-- Writes to ConMayor go to Mayor; the name Cuenta is read-only here.
CREATE TRIGGER "ConMayor_insert" INSTEAD OF INSERT ON "ConMayor"
BEGIN
    INSERT INTO "Mayor" ("NCuenta", "SaldoD", "SaldoH")
    VALUES (NEW."NCuenta", COALESCE(NEW."SaldoD", 0), COALESCE(NEW."SaldoH", 0));
END;

CREATE TRIGGER "ConMayor_update" INSTEAD OF UPDATE ON "ConMayor"
BEGIN
    UPDATE "Mayor" SET "NCuenta" = NEW."NCuenta", "SaldoD" = NEW."SaldoD", "SaldoH" = NEW."SaldoH"
    WHERE "NCuenta" = OLD."NCuenta";
END;

CREATE TRIGGER "ConMayor_delete" INSTEAD OF DELETE ON "ConMayor"
BEGIN
    DELETE FROM "Mayor" WHERE "NCuenta" = OLD."NCuenta";
END;

-- One row per VAT record of a journal line, with the line's entry number and
-- sector and the counterpart's name, tax number and province code. It keeps
-- every record: the VAT books and return 347 test LIVA and L347 themselves.
CREATE VIEW "ConDatosIVA" AS
SELECT v."IdIVA" AS "IdIVA", v."NCuenta" AS "NCuenta", v."CP" AS "CP", v."Fecha" AS "Fecha",
       v."NFactura" AS "NFactura", v."Base" AS "Base", v."Porcentaje" AS "Porcentaje",
       v."Cuota" AS "Cuota", v."ClaseIVA" AS "ClaseIVA", v."LIVA" AS "LIVA", v."L347" AS "L347",
       v."TipOp" AS "TipOp", v."Retencion" AS "Retencion",
       d."NAs" AS "NAs", d."NAp" AS "NAp", d."Sector" AS "Sector", d."Concepto" AS "Concepto",
       d."Documento" AS "Documento", d."NCuenta" AS "NCuentaIVA",
       c."Cuenta" AS "Cuenta", NULLIF(p."NIF", '') AS "NIF",
       (SELECT NULLIF(TRIM(r."CodigoProv"), '') FROM "Provincias" AS r
        WHERE r."Provincia" = p."Provincia" LIMIT 1) AS "CodigoProv"
FROM "DatosIVA" AS v
JOIN "Diario" AS d ON d."IdIVA" = v."IdIVA"
LEFT JOIN "Cuentas" AS c ON c."NCuenta" = v."NCuenta"
LEFT JOIN "CliPro" AS p ON p."NCuenta" = v."NCuenta"
WHERE v."IdIVA" <> 0;

-- Every daily-cash line with the names of its two subaccounts.
CREATE VIEW "ConDelDia" AS
SELECT x.*, a."Cuenta" AS "Cuenta1", b."Cuenta" AS "Cuenta2"
FROM "DelDia" AS x
LEFT JOIN "Cuentas" AS a ON a."NCuenta" = x."NCuenta1"
LEFT JOIN "Cuentas" AS b ON b."NCuenta" = x."NCuenta2"
ORDER BY x."Nº";

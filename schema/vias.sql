-- The street database VIAS.mdb of the program folder, read only: the tax
-- agency's street types, the provinces and the municipalities with their
-- codes. CP of a municipality begins with its province's code.
CREATE TABLE IF NOT EXISTS SIGLAS_X (
    CODCALLE TEXT NOT NULL,
    DESCRIPC TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS PROVINCE (
    CLAVE TEXT NOT NULL,
    DESCRIPC TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS MUNICIPE (
    NOMBRE TEXT NOT NULL,
    CODINE TEXT NOT NULL,
    CP TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS MUNICIPE_CP ON MUNICIPE(CP);

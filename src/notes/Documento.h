#pragma once
// The notes document of a year: Memabrev<yyyy>.rtf, made from a model and
// edited in the word processor, and its filled copy Memoria<yyyy>.rtf in
// which every placeholder <Fnnn> holds its formula's value.

#include <QByteArray>
#include <QString>
#include <functional>

namespace notes {

// Kept between uses of "&Ver/Imprimir" and read by the formula engine.
inline bool HayAnterior = false;
inline QString EjercicioAnterior;

// The RTF source with every six characters "<" + four + ">" replaced by
// valor(the four), escaped; a "<" that opens no placeholder is dropped and
// everything else passes through as it stands. A "<" right after a control
// backslash stays, before the value, so the groups of the document are the
// model's whatever the values hold.
QByteArray Rellenar(const QByteArray& rtf, const std::function<QString(const QString&)>& valor);
// A value as RTF text: "\", "{" and "}" escaped, characters above 127 as
// \'hh of their Windows-1252 byte (\uN? when the code page has none).
QByteArray EscapaRtf(const QString& valor);

// Paths in the open company's folder for the open year.
QString RutaMemabrev(int ejercicio);
QString RutaMemoria(int ejercicio);

// The program folder's model for the year (MemabrevNP.rtf from 2008 on,
// else Memabrev.rtf), put there from the delivered copy when missing.
QString RutaModelo(int ejercicio);
// The delivered files that the program folder (FMemor8.dat and the two
// models) and the data root (Fmemor8np.dat) lack, written there. Never
// replaces a file that is there.
void InstalaEntregados();
// The delivered default formulas of a chart (records of Fmemor8np.dat when
// np, of FMemor8.dat otherwise), written to that path.
void EscribeFormulasEntregadas(const QString& ruta, bool np);

// The four commands of the notes menu.
void MemNueva();
void MemFormulas();
void MemElaborar();
void MemVer();

// The main window's start-up step: keeps Datos/Editor when it names a
// program, else searches the program files folder for a word processor and
// stores the first found.
void BuscarWorpad();
// The word processors searched for, in order.
const QStringList& Procesadores();

}  // namespace notes

#pragma once
// The return window's presentation buttons and draft print, set on Form97
// before it is made.

void EnlazaForm97();

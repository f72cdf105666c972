#pragma once
// The sixteen custom colours of the colour picker: one table for the whole
// process, loaded from and saved to the custom-colours file
// ("ColorPicker.dat") by the workspace at start-up and exit.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Color.h"

class CQV_XmlNodeHandle;

constexpr int kQV_CustomColorCount = 16;

// The table itself (kQV_CustomColorCount entries); custom box n shows entry n - 1.
CQV_Color* QV_GetCustomColors();

// Every entry white, then the file's "custom" colours. False when the file
// cannot be read or has no root element (the table stays white).
bool QV_LoadColorPickerData(const CQV_Path& path);
// Always true; a file that cannot be written is left as it was.
bool QV_SaveColorPickerData(const CQV_Path& path);
// Fills the table from the "c" children of a "custom" element.
void QV_ReadCustomColors(const CQV_XmlNodeHandle& element);

// The inks the colour was made of while its RGB side still comes from them,
// else the complement rule of CQV_Color::GetCMYK. The ink conversion is not the
// complement's inverse, so reading inks back from RGB would change what was
// typed, or what a file held, at every round. Answers black.
double QV_GetPickerCMYK(const CQV_Color& color, double* pCyan, double* pMagenta, double* pYellow, double* pBlack);

#pragma once
// The outlets of a dialog's loaded window whose controller keeps them (tests).

#include <string>

class CQV_Dialog;

// "name=tag" of each bound outlet separated by spaces, in declaration order; empty
// without a window whose controller keeps outlets.
std::string QV_BoundWindowOutlets(CQV_Dialog* pDialog);

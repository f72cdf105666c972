#pragma once
// The program's own splash-screen and about-box windows: after this, dialog layouts
// that name them get them.

void QV_RegisterMivoXAppWindows();

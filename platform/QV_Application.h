// Process-level start of the desktop application: owns the Qt application
// object so that nothing above this layer sees Qt.
#pragma once

// Runs the event loop with the main window until the user quits; returns the exit code.
int QV_RunApplication(int argc, char** argv);

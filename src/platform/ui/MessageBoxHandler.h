#pragma once

// Installs the QMessageBox-based handler of ShowMessage; called once at start-up.
void InstallMessageBoxHandler();

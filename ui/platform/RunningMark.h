// SPDX-License-Identifier: MIT
#pragma once

// Tells the system, for as long as the process lives, that the calculator is
// running: the Windows installer and uninstaller look for this mark and
// refuse to replace or remove the program's files under it. Nothing is
// needed elsewhere, where running programs' files can be replaced.
void MarkRunning();

#pragma once

#include <QString>

// The texts of the menu's About and Instructions boxes; a carriage return
// starts a new line.
QString aboutText();
QString instructionsText();

#pragma once

#include <QIcon>

// The program's 32 × 32 icon, for the application and its windows' title bars.
QIcon programIcon();

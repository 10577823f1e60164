#pragma once

class QApplication;
class TForm1;

// The program's start-up, shared by main and the start-up benchmark: the
// application's names, icon and Chinese texts of Qt, and the main window
// shown centred on the screen and made active, whereupon it runs its
// activation routine.
void prepareApplication(QApplication& application);
void showMainWindow(TForm1& window);

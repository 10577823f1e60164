#pragma once

#include <functional>
#include <memory>

class QApplication;
class TForm1;
class WindowServices;

// The program's start-up, shared by main and the start-up benchmark: the
// application's names, icon and Chinese texts of Qt; the settings file
// checked; the main window built with its first page first, shown centred
// on the screen and made active, whereupon it runs its activation routine;
// a project named on the command line (a double-click on a .hcproj file)
// opened in the project window, or else a recovery copy left by a run that
// did not end cleanly offered; and the event loop run until the window
// closes. `beforeShow`, where given, sees the window just before it is
// shown.
int runProgram(QApplication& application, const std::function<void(TForm1&)>& beforeShow = {});

void prepareApplication(QApplication& application);
// The main window as the program builds it, its first page first (with no
// services given it shows real boxes and dialogs). The application's font
// is the window's only while it is built.
std::unique_ptr<TForm1> buildMainWindow(WindowServices* services = nullptr);
void showMainWindow(TForm1& window);

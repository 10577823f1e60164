#pragma once

class QCoreApplication;

namespace form {

// Installs Qt's own Chinese texts (zh_CN) in the application: the file
// dialogs, the standard buttons ("确定", "是", "否") and Qt's messages then
// speak the program's language. The program's own texts are written in
// Chinese already and pass through untranslated. The translation is owned
// by the application. Returns false, and changes nothing, when Qt's
// translations are not installed: Qt's texts then stay English.
bool installQtChinese(QCoreApplication& application);

}  // namespace form

#pragma once

#include <QString>

// The folder each file dialog last chose a file in, kept in the user's
// settings from one run to the next and told apart by the dialog's title, so
// the data files and the reports each open where they were last. Only the
// folders are kept: file names and the pages' inputs start afresh each run.
// The settings are the application's (organisation and application name).
class DialogFolders {
public:
    // The folder to open the dialog in: the one last used, or empty (the
    // working folder) when there is none or it has gone.
    QString startFolder(const QString& dialogTitle) const;
    // Keeps the folder of the file the user chose in the dialog.
    void remember(const QString& dialogTitle, const QString& chosenFile);
};

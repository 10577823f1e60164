#include "plugin_folders.h"

#include <QApplication>

// The style, on some platforms a plugin of its own, is made first, should
// the application not have made it yet.
PluginFoldersSetAside::PluginFoldersSetAside() : paths_(QCoreApplication::libraryPaths())
{
    QApplication::style();
    QCoreApplication::setLibraryPaths({});
}

// The plugin lookups made in the meantime (image formats, icon engines)
// look in the folders again as soon as they are back.
PluginFoldersSetAside::~PluginFoldersSetAside()
{
    QCoreApplication::setLibraryPaths(paths_);
}

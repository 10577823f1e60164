#include "plugin_folders.h"

#include <QCoreApplication>

PluginFoldersSetAside::PluginFoldersSetAside() : paths_(QCoreApplication::libraryPaths())
{
    QCoreApplication::setLibraryPaths({});
}

// The plugin lookups made in the meantime (image formats, icon engines)
// look in the folders again as soon as they are back.
PluginFoldersSetAside::~PluginFoldersSetAside()
{
    QCoreApplication::setLibraryPaths(paths_);
}

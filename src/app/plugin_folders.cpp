#include "plugin_folders.h"

#include <QApplication>
#include <QIcon>

// What looks at the plugins once for good is made first, should the
// application not have made it yet: the style, on some platforms a plugin
// of its own, and the icon theme's loader, which notes when it is made
// whether an icon engine reads SVG icons.
PluginFoldersSetAside::PluginFoldersSetAside() : paths_(QCoreApplication::libraryPaths())
{
    QApplication::style();
    QIcon::themeName();
    QCoreApplication::setLibraryPaths({});
}

// The plugin lookups made in the meantime (image formats, icon engines)
// look in the folders again as soon as they are back.
PluginFoldersSetAside::~PluginFoldersSetAside()
{
    QCoreApplication::setLibraryPaths(paths_);
}

#pragma once

#include <QStringList>

// Takes Qt's plugin folders out of the library paths for as long as it
// lives, and puts them back as they were when it ends.
//
// While the window is built no plugin is wanted: the platform plugin is
// loaded with the application, the style and the icon theme's loader before
// the folders are set aside, no platform window is made yet, and the images
// read then (the menu bar's extension button, and the group box frame, read
// ahead of the first paint) are PNGs, which Qt reads itself. Yet an image
// read by its file name first loads every image-format plugin (GIF, ICO,
// JPEG and the libraries they need) to ask each whether it reads the file:
// about half a millisecond of loading and symbol binding before the first
// paint, for nothing. A plugin found before (an engine of SVG icons) still
// loads.
class PluginFoldersSetAside {
public:
    PluginFoldersSetAside();
    ~PluginFoldersSetAside();
    PluginFoldersSetAside(const PluginFoldersSetAside&) = delete;
    PluginFoldersSetAside& operator=(const PluginFoldersSetAside&) = delete;

private:
    QStringList paths_;
};

#pragma once

#include <QGuiApplication>
#include <QtTest>

// Qt's offscreen platform on Windows draws with no font database of its own:
// every face has the metrics of a default box font, so checks of text widths,
// column alignment and pixel sizes hold only on the platforms that have
// fonts (the offscreen platform on Linux, any real screen).
inline bool platformHasRealFonts()
{
#ifdef Q_OS_WIN
    return QGuiApplication::platformName() != QLatin1String("offscreen");
#else
    return true;
#endif
}

#define HC_SKIP_WITHOUT_REAL_FONTS()                                                                    \
    do {                                                                                                \
        if (!platformHasRealFonts()) QSKIP("text metrics need real fonts (offscreen platform on Windows)"); \
    } while (false)

#include "program_icon.h"

#include <QPixmap>

// The icon's XPM text, compiled in: QPixmap reads it at once, where a file
// name would have the icon and image readers look up their plugins first.
#include "hydrocalc.xpm"

QIcon programIcon()
{
    return QIcon(QPixmap(hydrocalc_xpm));
}

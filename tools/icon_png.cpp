// Converts the program's 32 x 32 icon to the PNG that desktops look up or
// to the icon file of the Windows executables.
#include <QGuiApplication>
#include <QImage>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) return 2;
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    // The format follows the output name: .png for the desktops, .ico for
    // the Windows resource.
    return !icon.isNull() && icon.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

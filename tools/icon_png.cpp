// Converts the program's 32 x 32 icon to the PNG that desktops look up.
#include <QGuiApplication>
#include <QImage>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) return 2;
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    return !icon.isNull() && icon.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}

/*
 * Supplies the wording of two message boxes as whole strings; the first pads its closing date line
 * with twenty spaces to push it right.
 */
#include "app_texts.h"

QString aboutText()
{
    return QStringLiteral("水管计算程序(1.0)：建筑给水排水水力计算。\r\r") + QString(20, QLatin1Char(' ')) +
           QStringLiteral("2026年12月");
}

QString instructionsText()
{
    return QStringLiteral(
        "1、生活给水管计算温度10摄氏度，PP-R管指1.25MPa(10度)\r"
        "2、塑料管管径指外径(De)，钢管指公称直径(DN)\r"
        "3、消火栓计算采用的为经验公式，计算很大或很小的水柱长度都不合适\r"
        "4、喷洒系统数据文件格式见管网编辑窗口的帮助菜单，示例见菜单“打开示例…”\r"
        "5、程序中雨水计算中参数为深圳地区\r"
        "6、雨水管为钢筋混凝土管，粗糙度n=0.013，充满度h/D为1.0");
}

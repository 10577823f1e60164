/*
 * Turns a data file name into a solved network or a message for the user, and a solved network
 * into report text, with read, open and floating-point failures caught here and returned as
 * values.
 */
#include "compute_command.h"

#include "data_file_reader.h"
#include "result_report.h"

#include "numeric/faults.h"

#include <QDir>

#include <filesystem>

namespace sprinkler {

namespace {

const QString DataFileFailure = QStringLiteral("请仔细检查原数据文件是否有误");

std::filesystem::path filePath(const QString& name)
{
    // The char8_t string makes the path read the bytes as UTF-8; plain char would be taken in the
    // system's narrow encoding, which on Windows may differ.
    const QByteArray utf8 = name.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                               static_cast<std::size_t>(utf8.size())));
}

}  // namespace

std::variant<SolvedNetwork, QString> SolveDataFile(const QString& dataFileName)
{
    SolvedNetwork solved;
    try {
        // With an empty name the default-made network is still solved.
        if (!dataFileName.isEmpty()) solved.network = ReadNetwork(filePath(dataFileName));
        solved.solution = SolveNetwork(solved.network);
    } catch (const DataFileReadError& failure) {
        // Only this failure knows a place in the file, added after a carriage return.
        return DataFileFailure + QLatin1Char('\r') + QString::fromStdString(failure.where());
    } catch (const DataFileOpenError&) {
        return DataFileFailure;
    } catch (const numeric::FloatFault&) {
        return DataFileFailure;
    }
    return solved;
}

std::optional<std::string> FormReportFor(const QString& resultFileName, const SolvedNetwork& solved)
{
    try {
        return FormReport(QDir::toNativeSeparators(resultFileName).toStdString(), solved.network, solved.solution);
    } catch (const numeric::FloatFault&) {
        return std::nullopt;
    }
}

QString ReportFileFailure()
{
    return QStringLiteral("请检查输出文件是否有误");
}

}  // namespace sprinkler

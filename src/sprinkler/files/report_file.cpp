#include "report_file.h"

#include "sprinkler/core/result_report.h"

namespace sprinkler {

FileResult<std::uint64_t> writeReportFile(const std::string& path, std::string_view resultFileName,
                                          const SprinklerNetwork& network, const SprinklerSolution& solution)
{
    GbkFileWriter file;
    if (const std::optional<FileFailure> failure = file.open(path)) return *failure;
    FormReport(resultFileName, network, solution, [&](std::string_view piece) { file.write(piece); });
    return file.commit();
}

}  // namespace sprinkler

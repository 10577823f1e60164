/*
 * Streams a report piece by piece into a new file: the path overload opens a one-file set, lets
 * the other overload fill it, then commits, which alone puts the file in place.
 */
#include "report_file.h"

#include "sprinkler/core/result_report.h"

namespace sprinkler {

FileResult<std::uint64_t> writeReportFile(const std::string& path, std::string_view resultFileName,
                                          const SprinklerNetwork& network, const SprinklerSolution& solution)
{
    OutputFiles files;
    const FileResult<std::size_t> file = files.open(path);
    if (!file) return *file.failure();
    // commit() gives the index of a failed file, so a value here means failure; after a failed
    // write it is not called.
    if (!writeReportFile(files, *file, resultFileName, network, solution) || files.commit())
        return files.failure(*file);
    return files.bytesWritten(*file);
}

namespace {

// Thrown from the writer to stop forming a report whose file failed.
struct WriteFailed {};

}  // namespace

bool writeReportFile(OutputFiles& files, std::size_t file, std::string_view resultFileName,
                     const SprinklerNetwork& network, const SprinklerSolution& solution)
{
    try {
        FormReport(resultFileName, network, solution, [&](std::string_view piece, bool ascii) {
            // ASCII stands for itself in GBK.
            if (!(ascii ? files.write(file, piece) : files.writeGbk(file, piece))) throw WriteFailed{};
        });
    } catch (const WriteFailed&) {
        // Only WriteFailed ends here; other exceptions reach the caller.
        return false;
    }
    return true;
}

}  // namespace sprinkler

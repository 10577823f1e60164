// Compares two hydrocalc programs on random networks, byte for byte: the
// report each writes, what each prints on standard output and standard
// error, and how each ends.
//
//   report-compare PROGRAM_A PROGRAM_B [NETWORKS] [MAX_SEGMENTS] [FIRST_SEED]
//
// Each network is a data file drawn from its seed (bench::writeRandomNetworkFile);
// both programs run `sprinkler FILE -o REPORT` in turn with the same report
// name, so that the name the report states is the same. Prints every network
// that differs and the counts; exits 1 when any differs.
#include "network_generator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;
    std::string errors;
    std::optional<std::string> report;

    bool operator==(const RunResult&) const = default;
};

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `program sprinkler network.txt -o report.dat` in `folder`.
RunResult run(const std::string& program, const fs::path& folder)
{
    const fs::path report = folder / "report.dat";
    fs::remove(report);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execl(program.c_str(), program.c_str(), "sprinkler", "network.txt", "-o", "report.dat", static_cast<char*>(nullptr));
        _exit(127);
    }
    RunResult result;
    int status = 0;
    if (waitpid(child, &status, 0) == child) result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    result.output = contents(folder / "stdout.txt");
    result.errors = contents(folder / "stderr.txt");
    if (fs::exists(report)) result.report = contents(report);
    return result;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: report-compare PROGRAM_A PROGRAM_B [NETWORKS] [MAX_SEGMENTS] [FIRST_SEED]\n");
        return 2;
    }
    const std::string programA = fs::absolute(argv[1]).string();
    const std::string programB = fs::absolute(argv[2]).string();
    const int networks = argc > 3 ? std::atoi(argv[3]) : 300;
    const int maxSegments = argc > 4 ? std::atoi(argv[4]) : 5000;
    const unsigned long long firstSeed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;

    char folderTemplate[] = "/tmp/hc-report-compare-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const fs::path folder(folderTemplate);
    int same = 0;
    int reports = 0;
    int refused = 0;
    std::vector<unsigned long long> differing;
    for (int i = 0; i < networks; ++i) {
        const unsigned long long seed = firstSeed + static_cast<unsigned long long>(i);
        bench::writeRandomNetworkFile((folder / "network.txt").string(), seed, maxSegments);
        const RunResult a = run(programA, folder);
        const RunResult b = run(programB, folder);
        if (a == b) {
            ++same;
            if (a.report) ++reports; else ++refused;
            continue;
        }
        differing.push_back(seed);
        std::printf("seed %llu differs: status %d / %d, report %s\n", seed, a.status, b.status,
                    a.report == b.report ? "same" : "differs");
        fs::copy_file(folder / "network.txt", folder.parent_path() / ("hc-report-compare-" + std::to_string(seed) + ".txt"),
                      fs::copy_options::overwrite_existing);
    }
    fs::remove_all(folder);
    std::printf("%d networks: %d alike (%d reports, %d refused alike), %zu differ\n", networks, same, reports, refused,
                differing.size());
    return differing.empty() ? 0 : 1;
}

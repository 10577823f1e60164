#!/bin/sh
# Builds the sprinkler fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs it on a corpus seeded with the test
# data files. Not part of the CMake build: the main build stays with g++.
#
#   bench/fuzz/run-sprinkler-fuzz.sh [seconds] [work folder]
#
# Defaults: 60 seconds, build/sprinkler-fuzz. The corpus and any crash files
# stay in the work folder.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
work=${2:-"$root/build/sprinkler-fuzz"}
mkdir -p "$work/corpus"

src="$root/src"
clang++ -std=c++20 -O1 -g -Wall -Wextra -Werror -ffp-contract=off \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
    -I"$src" -I"$root" \
    "$root/bench/fuzz/sprinkler_fuzz.cpp" \
    "$src/sprinkler/core/network_model.cpp" "$src/sprinkler/core/segment_arena.cpp" "$src/sprinkler/core/network_walk.cpp" \
    "$src/sprinkler/core/data_file_errors.cpp" "$src/sprinkler/core/data_file_scanner.cpp" "$src/sprinkler/core/data_file_reader.cpp" \
    "$src/sprinkler/core/branch_attachment.cpp" "$src/sprinkler/core/hydraulic_solver.cpp" \
    "$src/sprinkler/core/result_report.cpp" "$src/sprinkler/core/report_number_text.cpp" \
    "$src/sprinkler/core/memory_advice.cpp" \
    "$src/numeric/faults.cpp" "$src/numeric/checked_math.cpp" "$src/numeric/number_text.cpp" \
    "$src/supply/pipe_catalogue.cpp" \
    -o "$work/sprinkler-fuzz"

cp "$root"/tests/data/sprinkler/*.txt "$work/corpus/"
cd "$work"
exec ./sprinkler-fuzz -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    -dict="$root/bench/fuzz/sprinkler.dict" corpus

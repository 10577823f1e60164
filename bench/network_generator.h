#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

// The networks the benchmark times:
// - Realistic: a feed main; a cross main of 12 segments at each feed-main
//   node; two branch lines of eight K 80 sprinklers at each cross-main node.
// - OneLine: the main line alone, a sprinkler on every segment.
// - Clustered: the realistic network with node numbers that all fall into
//   one run of slots of the start-node table the reader once had (linear
//   probing on a Fibonacci hash), which made attaching quadratic.
// - RepeatedJunction: a main line whose first start node comes back further
//   up, and branch lines of eight sprinklers all joining that node, which
//   once sent every one of them through the ordered search.
// - SingleJunction: the same without the repeated node, for comparison.
// Every pipe is sized for the flow it carries at about 2.5 m/s, so that even
// a million sprinklers give finite figures.
enum class NetworkShape { Realistic, OneLine, Clustered, RepeatedJunction, SingleJunction };

std::string_view shapeName(NetworkShape shape);
bool shapeNamed(std::string_view name, NetworkShape& shape);

// Writes a data file of about `segments` segments; gives the exact count.
long long writeNetworkFile(const std::string& path, NetworkShape shape, long long segments);

// Writes a data file of a random tree drawn from `seed`, of up to
// `maxSegments` segments: branch lines joining any segment of the network
// drawn so far, now and then a node that comes back or that no segment
// starts at; figures of every size and up to three decimals, ties of the
// report's last decimal among them; now and then a value that allows no
// solution (a diameter of 0, a negative length, an operating area of 0).
void writeRandomNetworkFile(const std::string& path, std::uint64_t seed, int maxSegments);

}  // namespace bench

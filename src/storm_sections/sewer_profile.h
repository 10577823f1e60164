#pragma once

#include "storm_sections_calculation.h"

#include <optional>
#include <vector>

// The long section of a sewer: its inverts and the cover over it.
namespace storm_sections {

// The lower end of a sewer draining into the section.
struct UpstreamEnd {
    double lowerInvert;  // m
    int diameter;        // mm
};

struct ProfileDemand {
    std::optional<double> typedUpperInvert;  // m
    // Every sewer draining in; nothing where one of them has no invert.
    std::optional<std::vector<UpstreamEnd>> upstreamEnds;
    double length;  // m
    double slope;   // per mille
    int diameter;   // mm
    std::optional<double> groundUpper;  // m
    std::optional<double> groundLower;  // m
};

// The inverts where the upper one is typed or follows from the sewers
// draining in: at a junction the section starts at the lowest of them, its
// crown level with theirs where it is larger (so the water surfaces meet at
// full bore) and its invert level with theirs otherwise, never above a
// sewer it takes. The cover is measured to the crown, inside the pipe (the
// wall's thickness is the pipe maker's and left to the designer).
std::optional<Profile> sewerProfile(const ProfileDemand& demand);

bool coverBelow(const Profile& profile, double minCover);

}  // namespace storm_sections

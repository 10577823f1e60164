/*
 * Works out the levels along one sewer: the upper invert, typed or taken from the sewers draining
 * in, then the lower invert from slope and length, then the cover at both ends. Without an upper
 * invert there is no profile; without a ground level that end has no cover.
 */
#include "sewer_profile.h"

#include "numeric/checked_math.h"

#include <algorithm>

namespace storm_sections {

using numeric::Real;

namespace {

constexpr Real MillimetresPerMetre = 1000;
constexpr Real PerMille = 1000;

std::optional<double> upperInvert(const ProfileDemand& demand)
{
    if (demand.typedUpperInvert) return demand.typedUpperInvert;
    if (!demand.upstreamEnds || demand.upstreamEnds->empty()) return std::nullopt;
    std::optional<double> lowest;
    for (const UpstreamEnd& end : *demand.upstreamEnds) {
        const int growth = std::max(0, demand.diameter - end.diameter);  // mm
        // A 500 mm section taking a 300 mm sewer that ends at 10.00 m starts at 9.80 m; a smaller
        // section gets no drop.
        const double invert = numeric::toDouble(Real(end.lowerInvert) - growth / MillimetresPerMetre);
        if (!lowest || invert < *lowest) lowest = invert;
    }
    return lowest;
}

std::optional<double> coverAt(std::optional<double> ground, double invert, int diameter)
{
    if (!ground) return std::nullopt;
    return numeric::toDouble(Real(*ground) - (Real(invert) + diameter / MillimetresPerMetre));
}

}  // namespace

std::optional<Profile> sewerProfile(const ProfileDemand& demand)
{
    const std::optional<double> upper = upperInvert(demand);
    if (!upper) return std::nullopt;
    // 50 m at 3 per mille falls 0.15 m.
    const double lower = numeric::toDouble(Real(*upper) - Real(demand.length) * demand.slope / PerMille);
    return Profile{*upper, lower, demand.groundUpper, demand.groundLower,
                   coverAt(demand.groundUpper, *upper, demand.diameter), coverAt(demand.groundLower, lower, demand.diameter)};
}

bool coverBelow(const Profile& profile, double minCover)
{
    // An unknown cover does not count as too small, nor does one equal to the minimum.
    const auto below = [&](std::optional<double> cover) { return cover && *cover < minCover; };
    return below(profile.upperCover) || below(profile.lowerCover);
}

}  // namespace storm_sections

/*
 * Works a storm sewer table from the sections typed in a grid: the rows are read, joined into a
 * network by their names, and computed one after another from the heads of the sewer down. Each
 * section takes catchment, flow time, size and inverts from the finished results of the sections
 * above it, so the network's order decides what may be read when. A row that cannot be read, or a
 * fault in its arithmetic, becomes that row's problem and spreads only to the sections below it.
 * The header is checked on its own beforehand, since the row calculation relies on a header that
 * passed.
 */
#include "storm_sections_calculation.h"

#include "section_cells.h"
#include "sewer_network.h"
#include "sewer_profile.h"
#include "sewer_sizing.h"

#include "numeric/checked_math.h"
#include "numeric/faults.h"
#include "storm/rainfall_intensity.h"

#include <algorithm>
#include <variant>

namespace storm_sections {

using numeric::Real;

namespace {

constexpr Real SecondsPerMinute = 60;

// The braces fill RainfallInputs by position, so the order of its fields and of these values must
// stay the same. Duration is in minutes and area in hectares.
storm::RainfallInputs rainfallAt(const StormSectionsHeader& header, double duration, double area)
{
    return {header.A1, header.C, header.b, header.n, duration, header.P, area, header.psi};
}

// The sections in grid order, blank rows left out.
struct Section {
    // Grid row, kept because blank rows shift the positions: with row 1 blank, grid row 2 is
    // sections_[1].
    int row;
    const SectionCells* cells;
};

// One object computes one table: compute() appends to inputs_ and moves the results out at the
// end, so it is not to be called twice. inputs_, results_ and the network's vectors go by position
// in sections_, not by grid row.
class TableCalculation {
public:
    TableCalculation(const StormSectionsHeader& header, const std::vector<SectionCells>& cells,
                     std::string_view decimalSeparator)
        : header_(header), sizing_(SizingRules{header.minVelocity, header.minSlope}), decimalSeparator_(decimalSeparator)
    {
        for (int row = 0; row < int(cells.size()); ++row) {
            if (!isBlankRow(cells[row])) sections_.push_back({row, &cells[row]});
        }
    }

    StormSectionsTable compute()
    {
        readSections();
        network_ = buildSewerNetwork(networkEntries());
        results_.resize(sections_.size());
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            results_[i].name = sectionName(*sections_[i].cells);
            if (const auto* input = std::get_if<SectionInput>(&inputs_[i])) {
                results_[i].ownArea = input->area;
                results_[i].length = input->length;
            }
            // Problems known from reading and from the network are set for all sections before any
            // is computed, so computeInOrder can skip them and see them in the sections above.
            results_[i].problem = firstProblem(i);
        }
        for (int section : network_.order) computeInOrder(section);
        return table();
    }

private:
    void readSections()
    {
        for (const Section& section : sections_) inputs_.push_back(readSection(*section.cells, decimalSeparator_));
    }

    std::vector<NetworkEntry> networkEntries() const
    {
        std::vector<NetworkEntry> entries;
        // Every section is entered, even one whose cells could not be read, so that a row below it
        // still finds its name and is refused for the uncomputed section above.
        for (const Section& section : sections_) entries.push_back({sectionName(*section.cells), readUpstream(*section.cells)});
        return entries;
    }

    // A cell that cannot be read comes first: it is further left or it is
    // what the network's problem would be about.
    std::optional<RowProblem> firstProblem(std::size_t section) const
    {
        if (const auto* problem = std::get_if<RowProblem>(&inputs_[section])) return *problem;
        return network_.problems[section];
    }

    void computeInOrder(int section)
    {
        SectionResult& result = results_[section];
        if (result.problem) return;
        for (int above : network_.upstream[section]) {
            // computed() is also false for a section that no size carries, so the section below it
            // is refused too. Past this loop the diameter of every section directly above is set,
            // which largestUpstreamSize and upstreamEnds dereference without a check.
            if (!results_[above].computed()) {
                result.problem = RowProblem{RowRefusal::UpstreamNotComputed, Column::Upstream,
                                            results_[above].name};
                return;
            }
        }
        try {
            // The get cannot fail: a section whose input is a RowProblem was given that problem by
            // compute() and has returned above.
            computeSection(section, std::get<SectionInput>(inputs_[section]), result);
        } catch (const numeric::Fault& fault) {
            // The fault may have struck halfway, leaving area, flow or marks filled in. Starting
            // from a fresh result drops them and keeps only what was typed.
            SectionResult refused;
            refused.name = result.name;
            refused.ownArea = result.ownArea;
            refused.length = result.length;
            result = std::move(refused);
            result.problem = RowProblem{RowRefusal::CalculationFault, Column::Name, fault.text()};
        }
    }

    void computeSection(int section, const SectionInput& input, SectionResult& result) const
    {
        // The steps feed each other through result: accumulated area and concentration time give
        // the flow, the flow gives the size, and the chosen velocity and slope give the flow time
        // and inverts.
        accumulateUpstream(section, input, result);
        designFlow(result);
        const int smallest = largestUpstreamSize(section);
        const SewerChoice choice = sizing_.choose({result.flow, input.slope, input.fixedSize, smallest});
        applyChoice(choice, result);
        result.slopeFound = !input.slope;
        // Both sides are size indexes, not millimetres.
        if (input.fixedSize && *input.fixedSize < smallest) result.marks.push_back(SectionMark::SmallerThanUpstream);
        // Without a size there is no velocity to divide by and no diameter for the profile;
        // flowTime stays 0 and computed() false.
        if (!choice.size) return;
        // Metres over metres per minute: 45 m at 0.75 m/s is 45 / (60 × 0.75) = 1 minute.
        result.flowTime = numeric::toDouble(numeric::checkedDiv(input.length, SecondsPerMinute * result.velocity));
        result.profile = sewerProfile({input.upperInvert, upstreamEnds(section), input.length, result.slope,
                                       *result.diameter, input.groundUpper, input.groundLower});
        if (result.profile && coverBelow(*result.profile, header_.minCover))
            result.marks.push_back(SectionMark::CoverBelowMinimum);
    }

    // The catchment of every section draining in, and the longest time of
    // flow down to this section along any of them.
    void accumulateUpstream(int section, const SectionInput& input, SectionResult& result) const
    {
        Real area = input.area;
        Real flowTime = 0;
        // Areas add up but times compete, and only direct neighbours are visited because their
        // figures already include all that lies above them. With 0.5 ha of its own and branches
        // bringing 1.2 and 0.8 ha, the section drains 2.5 ha. If the branches take 3 + 1 and 0 +
        // 2.5 minutes, the longer 4 counts, and an inlet time of 10 with a factor of 1 gives t =
        // 14 minutes.
        for (int above : network_.upstream[section]) {
            const SectionResult& upstream = results_[above];
            area += upstream.area;
            flowTime = std::max(flowTime, Real(upstream.upstreamFlowTime) + upstream.flowTime);
        }
        result.area = numeric::toDouble(area);
        result.upstreamFlowTime = numeric::toDouble(flowTime);
        result.concentrationTime =
            numeric::toDouble(header_.inletTime + Real(header_.flowTimeFactor) * result.upstreamFlowTime);
    }

    // The storm page's intensity and flow; no catchment at all gives no flow.
    // The header has passed the page's checks and the time and area here
    // are positive, so the page's refusals cannot arise.
    void designFlow(SectionResult& result) const
    {
        // An area of 1 stands in for none, so the intensity is still worked out; the flow is then
        // put to 0.
        const bool noArea = result.area == 0;
        const storm::StormFlowOrRefusal flow =
            storm::StormDesignFlow(rainfallAt(header_, result.concentrationTime, noArea ? 1 : result.area));
        const auto* figures = std::get_if<storm::StormFlow>(&flow);
        // Raised as a fault so that computeInOrder turns it into the row's problem.
        if (!figures) numeric::raise(numeric::FloatFaultKind::InvalidOperation);
        result.intensity = figures->q;
        result.flow = noArea ? 0 : figures->Q;
    }

    int largestUpstreamSize(int section) const
    {
        int largest = 0;
        for (int above : network_.upstream[section])
            largest = std::max(largest, *sewerSizeIndex(*results_[above].diameter));
        return largest;
    }

    static void applyChoice(const SewerChoice& choice, SectionResult& result)
    {
        // The slope is kept even when no size carries the flow; the diameter then stays empty,
        // velocity and capacity 0.
        result.slope = choice.slope;
        if (!choice.size) {
            result.marks.push_back(SectionMark::NoSizeCarries);
            return;
        }
        result.diameter = sewerDiameter(*choice.size);
        result.velocity = choice.velocity;
        result.capacity = choice.capacity;
        if (choice.overCapacity) result.marks.push_back(SectionMark::OverCapacity);
        if (choice.belowMinimumVelocity) result.marks.push_back(SectionMark::BelowMinimumVelocity);
        if (choice.slopeBelowMinimum) result.marks.push_back(SectionMark::SlopeBelowMinimum);
    }

    std::optional<std::vector<UpstreamEnd>> upstreamEnds(int section) const
    {
        std::vector<UpstreamEnd> ends;
        for (int above : network_.upstream[section]) {
            const SectionResult& upstream = results_[above];
            // Nothing differs from an empty list: an empty list means no section above, nothing
            // means that at least one above has no inverts to continue from.
            if (!upstream.profile) return std::nullopt;
            ends.push_back({upstream.profile->lowerInvert, *upstream.diameter});
        }
        return ends;
    }

    StormSectionsTable table()
    {
        StormSectionsTable table;
        Real area = 0;
        Real length = 0;
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            SectionResult& result = results_[i];
            // A section without a size has no problem, so its area and length still count, and it
            // is tallied in unsizedRows.
            if (!result.problem) {
                area += result.ownArea.value_or(0);
                length += result.length;
            }
            if (result.problem) ++table.totals.refusedRows;
            else if (!result.diameter) ++table.totals.unsizedRows;
            // A refused section that drains nowhere is listed as well; whoever reads outlets has
            // to look at its problem.
            if (network_.downstream[i] == -1) table.totals.outlets.push_back(sections_[i].row);
            // The move comes last because the lines above still read result.
            table.rows.push_back({sections_[i].row, std::move(result)});
        }
        table.totals.area = numeric::toDouble(area);
        table.totals.length = numeric::toDouble(length);
        return table;
    }

    // The header, the separator's text and the cells behind sections_ are referred to, not copied,
    // and must outlive this object.
    const StormSectionsHeader& header_;
    const SewerSizing sizing_;
    std::string_view decimalSeparator_;
    std::vector<Section> sections_;
    std::vector<SectionInputOrProblem> inputs_;
    SewerNetwork network_;
    std::vector<SectionResult> results_;
};

}  // namespace

std::optional<HeaderProblem> checkHeader(const StormSectionsHeader& header)
{
    // The negated comparison refuses NaN too, as do the checks below. It comes before the trial
    // rainfall because inletTime is its duration.
    if (!(header.inletTime > 0)) return HeaderProblem{HeaderRefusal::InletTimeNotPositive, {}, {}};
    try {
        // A trial at the inlet time over 1 ha. A section's concentration time is the inlet time
        // plus the factor times the flow time above, so with flow times of zero or more no section
        // asks for a shorter duration.
        const storm::StormFlowOrRefusal flow = storm::StormDesignFlow(rainfallAt(header, header.inletTime, 1));
        if (const auto* refusal = std::get_if<storm::StormRefusal>(&flow))
            return HeaderProblem{HeaderRefusal::Rainfall, *refusal, {}};
    } catch (const numeric::Fault& fault) {
        return HeaderProblem{HeaderRefusal::RainfallFault, {}, fault.text()};
    }
    if (!(header.flowTimeFactor > 0)) return HeaderProblem{HeaderRefusal::FactorNotPositive, {}, {}};
    if (!(header.minVelocity >= 0)) return HeaderProblem{HeaderRefusal::MinVelocityNegative, {}, {}};
    for (double slope : header.minSlope) {
        if (!(slope > 0)) return HeaderProblem{HeaderRefusal::MinSlopeNotPositive, {}, {}};
    }
    if (!(header.minCover >= 0)) return HeaderProblem{HeaderRefusal::MinCoverNegative, {}, {}};
    return std::nullopt;
}

StormSectionsTable computeStormSections(const StormSectionsHeader& header, const std::vector<SectionCells>& cells,
                                        std::string_view decimalSeparator)
{
    return TableCalculation(header, cells, decimalSeparator).compute();
}

}  // namespace storm_sections

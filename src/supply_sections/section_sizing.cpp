/*
 * Turns a size label into a nominal size, a nominal size into its velocity limit, and a typed
 * label into a size index. velocityLimit works on the number nominalSize gives, so plastic and
 * steel pipes share one scale.
 */
#include "section_sizing.h"

#include "sections/tsv_text.h"

#include <cctype>
#include <charconv>

namespace supply_sections {

namespace {

bool sameLabel(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which bytes of UTF-8 text can be as plain
        // char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

int nominalSize(std::string_view sizeLabel)
{
    for (const PlasticNominalSize& plastic : PlasticNominalSizes) {
        if (plastic.label == sizeLabel) return plastic.nominal;
    }
    // Stays 0 for a label of neither kind or without digits after DN; velocityLimit then answers
    // upToDn20.
    int nominal = 0;
    if (sizeLabel.starts_with("DN"))
        std::from_chars(sizeLabel.data() + 2, sizeLabel.data() + sizeLabel.size(), nominal);
    return nominal;
}

double velocityLimit(const VelocityLimits& limits, int nominal)
{
    if (nominal <= 20) return limits.upToDn20;
    if (nominal <= 40) return limits.upToDn40;
    if (nominal <= 70) return limits.upToDn70;
    return limits.fromDn80;
}

std::optional<int> sizeLabelled(const supply::SupplyPipeMaterial& material, std::string_view label)
{
    const std::string_view wanted = sections::trimmedCell(label);
    for (int size = 0; size < supply::SizesPerMaterial; ++size) {
        if (sameLabel(material.SizeLabels[static_cast<std::size_t>(size)], wanted)) return size;
    }
    return std::nullopt;
}

}  // namespace supply_sections

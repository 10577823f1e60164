#pragma once

#include <array>
#include <string_view>

namespace drainage {

// The reference table of sanitary fixtures shown beside the drainage inputs,
// line by line: fixture name (sub-items indented two blanks), drainage flow
// in L/s, fixture units (one unit is 0.33 L/s). The columns line up in a face
// where a Chinese character is two ASCII widths; the trailing blanks belong
// to the table as it has always been shown.
inline constexpr std::array<std::string_view, 27> FixtureReferenceLines{
    "卫生器具排水的流量、当量",
    "",
    "卫生器具名称        流量(L/s) 当量",
    "污水盆(池)           0.33     1.00",
    "单格洗涤盆(池)       0.67     2.00",
    "双格洗涤盆(池)       1.00     3.00",
    "洗手盆、洗脸盆(无塞) 0.10     0.30",
    "洗脸盆(有塞)         0.25     0.75",
    "浴盆                 1.00     3.00",
    "淋浴器               0.15     0.45 ",
    "大便器",
    "  高水箱             1.50     4.50",
    "  低水箱冲落式       1.50     4.50",
    "  低水箱虹吸式       2.00     6.00",
    "  自闭式冲洗阀       1.50     4.50",
    "小便器  ",
    "  手动冲洗阀         0.05     0.15",
    "  自闭式冲洗阀       0.10     0.30",
    "  自动冲洗水箱       0.17     0.50",
    "小便槽（每米长)",
    "  手动冲洗阀         0.05     0.15",
    "  自动冲洗水箱       0.17     0.50",
    "化验盆（无塞）       0.20     0.60",
    "净身器               0.10     0.30",
    "饮水器               0.05     0.15",
    "家用洗衣机           0.50     1.50",
    "  ",
};

}  // namespace drainage

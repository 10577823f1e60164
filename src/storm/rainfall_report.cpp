/*
 * Sets out one rainfall run as text for the page's memo.
 */
#include "rainfall_report.h"

#include "numeric/number_text.h"

namespace storm {

std::array<std::string, 7> RainfallReportLines(const RainfallInputs& inputs, const StormFlow& flow)
{
    using numeric::fixedText;
    // Keep the flow line last: designFlowLine in the project share takes the final memo line as
    // the page's key result.
    return {
        "计算结果:",
        " 设计降雨历时t=" + fixedText(inputs.t, 5, 2) + "分钟",
        " 设计降雨重现期P=" + fixedText(inputs.P, 5, 2) + "年",
        " 设计汇水面积F=" + fixedText(inputs.F, 5, 2) + "(ha)",
        " 设计径流系数ψ=" + fixedText(inputs.psi, 5, 2),
        " 设计降雨强度q=" + fixedText(flow.q, 1, 2) + "(L/s.ha)",
        " 设计雨水流量Q=" + fixedText(flow.Q, 1, 2) + "(L/s)",
    };
}

}  // namespace storm

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/ComplexShit.h"

#include <array>

namespace tw {

std::optional<EditOption> editOption(ComplexShit kind) {
    switch (kind) {
    case ComplexShit::none: return std::nullopt;
    case ComplexShit::bloom: return EditOption::bloom;
    case ComplexShit::grain: return EditOption::grain;
    case ComplexShit::halation: return EditOption::halation;
    case ComplexShit::motion: return EditOption::motion;
    case ComplexShit::glitch: return EditOption::glitch;
    case ComplexShit::scratch: return EditOption::scratch;
    }
    return std::nullopt;
}

std::span<const ComplexShit> allComplexShitCases() {
    static constexpr std::array cases{ComplexShit::none,     ComplexShit::bloom,  ComplexShit::grain,  ComplexShit::halation,
                                      ComplexShit::motion,   ComplexShit::glitch, ComplexShit::scratch};
    return cases;
}

} // namespace tw

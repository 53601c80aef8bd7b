#pragma once

namespace tw {

class KernelRegistry;

// Fragment-function names of the adjustment and glow kernels.
namespace kernel {
inline constexpr const char* whiteBalance = "white_balance_fragment";
inline constexpr const char* blacksWhites = "blacks_whites_fragment";
inline constexpr const char* highlightAdjust = "HighlightAdjustFragment";
inline constexpr const char* highlightExtraction = "HighlightExtractionFragment";
inline constexpr const char* vignette = "VignetteFragment";
inline constexpr const char* tv = "TVFragment";
inline constexpr const char* halationExtract = "halationExtractFragment";
inline constexpr const char* halationComposite = "halationCompositeFragment";
} // namespace kernel

// Registers every kernel above in KernelRegistry::shared(), once per process;
// each filter calls it before it builds a node.
void registerAdjustmentKernels();

void registerWhiteBalanceKernel(KernelRegistry& registry);
void registerBlacksWhitesKernel(KernelRegistry& registry);
void registerHighlightKernels(KernelRegistry& registry);
void registerVignetteKernel(KernelRegistry& registry);
void registerTVKernel(KernelRegistry& registry);
void registerHalationKernels(KernelRegistry& registry);

} // namespace tw

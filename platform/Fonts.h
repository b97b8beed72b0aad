#pragma once

// Fonts named by the design, mapped to their metric-compatible free twins.
namespace Fonts {
inline constexpr const char *kGothic = "IPAGothic";
inline constexpr const char *kPGothic = "IPAPGothic";
} // namespace Fonts

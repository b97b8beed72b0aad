#pragma once

// The fonts the windows and sheets name, mapped to their metric-compatible free twins.
namespace Fonts {
inline constexpr const char *kGothic = "IPAGothic";
inline constexpr const char *kPGothic = "IPAPGothic";
} // namespace Fonts

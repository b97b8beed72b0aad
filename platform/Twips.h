#pragma once

// Window places are given in twips, 15 to a pixel.
namespace Twips {

constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

} // namespace Twips

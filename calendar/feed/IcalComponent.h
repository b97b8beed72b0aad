#pragma once

#include <libical/ical.h>

#include <memory>

// A libical component that frees itself with everything under it.
struct IcalComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalComponentFree>;

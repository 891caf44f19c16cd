#include "gui/platform/Platform.h"

#include "gui/platform/QtPlatform.h"

#include <memory>

namespace platform {

namespace {
std::unique_ptr<Platform> &current()
{
    static std::unique_ptr<Platform> instance;
    return instance;
}
} // namespace

Platform &Platform::get()
{
    if (!current())
        current() = std::make_unique<QtPlatform>();
    return *current();
}

SystemEvents &Platform::events()
{
    static SystemEvents instance;
    return instance;
}

void Platform::install(Platform *platform)
{
    current().reset(platform);
}

} // namespace platform

/*
 * One facade object, made at the first get(), lives until exit.
 */
#include "gui/platform/Platform.h"

namespace platform {

Platform &Platform::get()
{
    static Platform facade;
    return facade;
}

} // namespace platform

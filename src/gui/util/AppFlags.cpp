/*
 * Tracks the most recently constructed flags object as the current one; current() hands it back
 * and asserts that one exists.
 */
#include "gui/util/AppFlags.h"

namespace {
AppFlags *g_current = nullptr;
}

AppFlags::AppFlags()
{
    g_current = this;
}

AppFlags::~AppFlags()
{
    if (g_current == this)
        g_current = nullptr;
}

AppFlags &AppFlags::current()
{
    Q_ASSERT(g_current);
    return *g_current;
}

// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/QtSystem.h"

#include "gui/platform/RuntimeFolder.h"
#include "gui/platform/Signals.h"
#include "gui/platform/services/SingleInstance.h"
#include "gui/platform/x11/SpaceKey.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {

// The clock starts here, so ticks() counts from this object's construction; m_space is owned and
// deleted in the destructor.
QtSystem::QtSystem() : m_space(new SpaceKeyState) { m_clock.start(); }

QtSystem::~QtSystem()
{
    // m_instance stays null until claimSingleInstance() finds a private runtime folder, and
    // deleting null does nothing.
    delete m_instance;
    delete m_space;
}

void QtSystem::watchTermination()
{
    // A termination signal and the session manager's commit request both end in
    // terminationRequested; UniqueConnection keeps a repeated call from connecting the request
    // twice.
    onTerminationSignal([] { emit System::events().terminationRequested(); });
    // Logout: the session manager asks before it ends the program.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &System::events(), &SystemEvents::terminationRequested,
                     Qt::UniqueConnection);
}

quint64 QtSystem::ticks() { return quint64(m_clock.nsecsElapsed()) * 60 / 1000000000ULL; }

// queryKeyboardModifiers() asks for the keyboard's state now, not the state of the last event
// delivered.
bool QtSystem::altKey() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

bool QtSystem::shiftKey() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

bool QtSystem::ctrlKey() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

// Space is not among the modifiers Qt reports, so its state comes from SpaceKeyState.
bool QtSystem::spaceKey() { return m_space->isDown(); }

void QtSystem::setClipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

InstanceClaim QtSystem::claimSingleInstance()
{
    if (!m_instance) {
        const RuntimeFolder folder = privateRuntimeFolder();
        // With no private runtime folder, a claim carrying the folder's problem is returned and
        // nothing is kept, so a later call tries the folder again.
        if (folder.path.isEmpty()) {
            InstanceClaim alone;
            alone.problem = folder.problem;
            return alone;
        }
        m_instance = new SingleInstance(folder.path);
        // Another copy's request to be shown arrives through the shared SystemEvents object.
        QObject::connect(m_instance, &SingleInstance::activationRequested, &System::events(),
                         &SystemEvents::activationRequested);
    }
    return m_instance->claim();
}

void QtSystem::quit(int status)
{
    // The status becomes the return value of the event loop's exec().
    QCoreApplication::exit(status);
    // exit() does nothing before the loop runs: the opening may end the program that early.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

} // namespace platform

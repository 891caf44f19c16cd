// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Each role's accessor is declared in the role's own header; this one is for whoever puts
// other implementations in place (the tests' doubles). The program itself never calls these.
namespace platform {

class DesktopWindows;
class Dialogs;
class Folders;
class Network;
class ProcessControl;
class System;

// The given implementation serves from now on; it is not owned and must outlive its use.
// nullptr brings back the real one.
void install(Dialogs *dialogs);
void install(ProcessControl *processes);
void install(DesktopWindows *desktop);
void install(Network *network);
void install(System *system);
void install(Folders *folders);

} // namespace platform

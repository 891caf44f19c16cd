// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "httpplugin/HttpPlugin.h"

#include "httpplugin/NetworkTransport.h"

HttpTransport *HttpPlugin::createTransport() { return new NetworkTransport; }

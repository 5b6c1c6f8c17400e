// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_reporting.h"

#include "window_lifetime.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <ostream>

namespace platform {
namespace {

// Null for standard error, written through C's stdio: <iostream>'s standard streams would be set
// up at every start for a report that almost never comes.
std::ostream* errorStream = nullptr;

} // namespace

void setErrorStream(std::ostream* stream)
{
    errorStream = stream;
}

void reportRuntimeError(const RuntimeError& error)
{
    const std::string report = error.report();
    if (errorStream) {
        *errorStream << "periodni-sustav: " << report << std::endl;
    } else {
        std::fprintf(stderr, "periodni-sustav: %s\n", report.c_str());
        std::fflush(stderr);
    }
    QMessageBox::critical(nullptr, QStringLiteral("Periodni sustav elemenata"),
                          QString::fromStdString(report));
    End(kRuntimeErrorExitStatus);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_reporting.h"

#include "window_lifetime.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

namespace platform {
namespace {

std::ostream* errorStream = &std::cerr;

} // namespace

void setErrorStream(std::ostream* stream)
{
    errorStream = stream ? stream : &std::cerr;
}

void reportRuntimeError(const RuntimeError& error)
{
    const std::string report = error.report();
    *errorStream << "periodni-sustav: " << report << std::endl;
    QMessageBox::critical(nullptr, QStringLiteral("Periodni sustav elemenata"),
                          QString::fromStdString(report));
    End(kRuntimeErrorExitStatus);
}

} // namespace platform
